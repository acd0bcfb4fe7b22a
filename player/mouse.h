// Looking about: the drag of the look area turns the camera up and down and the player's body
// left and right, by an angle that follows the pixels dragged and not the frames they took. The
// settings panel overwrites the sensitivity every frame.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class FixedTouchField;

class Mouse : public Component {
  GLOWPLUG_COMPONENT(Mouse)

 public:
  // The sensitivity's scale was set at 60 frames a second, where a pixel of drag turned
  // mousesensitivity x one frame's time degrees; the look keeps that angle per pixel at any rate.
  static constexpr float kSensitivityFrameTime = 1.0f / 60;

  float mousesensitivity = 800;           // degrees per pixel of drag, x kSensitivityFrameTime
  SceneObject* playerBody = nullptr;      // turns about its own up axis (yaw)
  FixedTouchField* touchField = nullptr;  // the look area whose drag is read
  Vec2 lockAxis;                          // drag taken this frame, pixels
  float xRoataion = 0;                    // camera pitch, degrees, -90 to 90

  void onFrame() override;

  // The angle one pixel of drag turns the view by.
  float degreesPerPixel() const { return mousesensitivity * kSensitivityFrameTime; }

  static void reflect(Reflector<Mouse>& r);

 private:
  void applyPitch();
  void applyYaw();
};

}  // namespace glowplug
