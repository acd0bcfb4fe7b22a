// A rear door's window crank: each press turns the crank one step, and the first six steps of
// each direction also wind the window (drawn by its vertical scale, 1.0 closed to 0.4 open). The
// crank has fourteen steps of travel, so past the window's end it only turns. The component
// sits on the crank.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class SceneObject;

class WindowLifter : public Component {
  GLOWPLUG_COMPONENT(WindowLifter)

 public:
  float index = 14;               // crank position, 0 to 14 (14: wound fully up)
  float index2 = 10;              // window position, 4 (open) to 10 (closed): scale × 10
  Vec3 HandleRotate;              // degrees the crank turns per step
  SceneObject* Window = nullptr;  // the window glass

  static void reflect(Reflector<WindowLifter>& r);

  // One crank step up (closing) and down (opening).
  void LiftUp();
  void LiftDown();

 private:
  void scaleWindow();
};

}  // namespace glowplug
