// The zoom button narrows the camera's view and widens it back, at a fixed rate per second.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Camera;

class Zoom : public Component {
  GLOWPLUG_COMPONENT(Zoom)

 public:
  bool isZoom = false;             // zoom requested
  float NormalFOV = 60;            // field of view without zoom, degrees
  float ZoomFOV = 20;              // field of view zoomed in, degrees
  float SmoothTime = 120;          // rate of change, degrees per second
  Camera* cameraPlayer = nullptr;  // the player's camera

  void onFrame() override;

  void Zooming();

  static void reflect(Reflector<Zoom>& r);
};

}  // namespace glowplug
