// The view the player sees through. Zoom narrows the field of view; the render distance setting
// moves the far clip plane.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Camera : public Component {
  GLOWPLUG_COMPONENT(Camera)

 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres; nothing further away is drawn

  static void reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
  }
};

}  // namespace glowplug
