#include "world/npc_hand_mover.h"

#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void NPCHandMover::reflect(Reflector<NPCHandMover>& r) {
  r.hidden("SeparatingBool", &NPCHandMover::SeparatingBool)
      .hidden("RotatingTime", &NPCHandMover::RotatingTime)
      .field("DurationOfTheRotate", &NPCHandMover::DurationOfTheRotate)
      .field("IdleQut", &NPCHandMover::IdleQut)
      .field("RotateQut", &NPCHandMover::RotateQut);
}

void NPCHandMover::onStart() {
  if (!(DurationOfTheRotate > 0)) {
    engine().log(object().path() + "#NPCHandMover: DurationOfTheRotate is " +
                 std::to_string(DurationOfTheRotate) +
                 ", must be positive; the hand stays at rest");
  }
}

// A swing that has just ended starts the other way from where it ended, so the hand never jumps.
// Without a positive duration the hand holds its rest pose instead of flickering between poses.
void NPCHandMover::onFrame() {
  if (!(DurationOfTheRotate > 0)) {
    object().setLocalRotation(IdleQut);
    return;
  }
  if (RotatingTime < 1) {
    RotatingTime += engine().time().dt() / DurationOfTheRotate;
    if (RotatingTime >= 1) {
      RotatingTime = 0;
      SeparatingBool = !SeparatingBool;
    }
  }
  const Quat& from = SeparatingBool ? RotateQut : IdleQut;
  const Quat& to = SeparatingBool ? IdleQut : RotateQut;
  object().setLocalRotation(Quat::slerp(from, to, RotatingTime));
}

}  // namespace glowplug
