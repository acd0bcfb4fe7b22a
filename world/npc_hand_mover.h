// A standing figure's hand swinging for ever between its rest pose and a raised pose: up over
// DurationOfTheRotate seconds, down over as many, and again. The component sits on the hand.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class NPCHandMover : public Component {
  GLOWPLUG_COMPONENT(NPCHandMover)

 private:
  bool SeparatingBool = false;  // direction of the swing: false rising from rest, true falling
  float RotatingTime = 0;       // progress of the current swing, 0 to 1

 public:
  float DurationOfTheRotate = 0;  // seconds per swing; must be positive
  Quat IdleQut;                   // rest pose of the hand, local rotation
  Quat RotateQut;                 // raised pose of the hand, local rotation

  void onStart() override;
  void onFrame() override;

  static void reflect(Reflector<NPCHandMover>& r);
};

}  // namespace glowplug
