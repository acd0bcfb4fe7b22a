// A valve wheel on a pipe: each accepted operation turns it smoothly for one second, opening and
// closing in turn. The component sleeps (disabled) between operations; its physics step does the
// turning while the one-second window is open.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class ValvePiperRotator : public Component {
  GLOWPLUG_COMPONENT(ValvePiperRotator)

 public:
  bool isProtected = true;  // the wheel is idle and accepts an operation
  bool isOpen = false;      // the valve's target state is open
  Vec3 rotAngle;  // turn rate while opening, Euler degrees per second; negated while closing

  static void reflect(Reflector<ValvePiperRotator>& r);

  void onCreate() override;
  void onPhysicsStep() override;

  void Rot();

 private:
  // Delayed self-call: the end of the one-second turning window.
  void StopThis();
};

}  // namespace glowplug
