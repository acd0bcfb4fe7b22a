// Looking about: the drag of the look area turns the camera up and down and the player's body
// left and right. The settings panel overwrites the sensitivity every frame.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class FixedTouchField;

class Mouse : public Component {
  GLOWPLUG_COMPONENT(Mouse)

 public:
  float mousesensitivity = 800;           // degrees per pixel of drag per second of the frame
  SceneObject* playerBody = nullptr;      // turns about its own up axis (yaw)
  FixedTouchField* touchField = nullptr;  // the look area whose drag is read
  Vec2 lockAxis;                          // drag taken this frame, pixels
  float xRoataion = 0;                    // camera pitch, degrees, -90 to 90

  void onFrame() override;

  static void reflect(Reflector<Mouse>& r);

 private:
  void applyPitch(float dt);
  void applyYaw(float dt);
};

}  // namespace glowplug
