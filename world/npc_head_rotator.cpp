#include "world/npc_head_rotator.h"

#include <algorithm>

#include "core/random_draws.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void NPCHeadRotator::reflect(Reflector<NPCHeadRotator>& r) {
  r.hidden("ABC", &NPCHeadRotator::ABC)
      .hidden("TimeRot", &NPCHeadRotator::TimeRot)
      .hidden("OldRot", &NPCHeadRotator::OldRot)
      .hidden("HeadRot", &NPCHeadRotator::HeadRot)
      .hidden("HeadAxis", &NPCHeadRotator::HeadAxis)
      .field("WaitTime", &NPCHeadRotator::WaitTime)
      .field("Idle", &NPCHeadRotator::Idle)
      .field("Pos1", &NPCHeadRotator::Pos1)
      .field("Pos2", &NPCHeadRotator::Pos2)
      .field("Pos3", &NPCHeadRotator::Pos3);
}

// Until the first pick the head holds the pose the scene gave it: turning from and to an
// all-zero rotation would squash the head to a point.
void NPCHeadRotator::onStart() {
  OldRot = object().localRotation();
  HeadRot = OldRot;
}

// The turn lasts one second whatever the wait; a wait shorter than that cuts the turn off where
// it stands, and the next turn starts from the target the cut one was heading for.
void NPCHeadRotator::onFrame() {
  if (TimeRot < WaitTime) {
    TimeRot += engine().time().dt();
  } else {
    pickGlance();
  }
  object().setLocalRotation(Quat::slerp(OldRot, HeadRot, std::min(TimeRot, 1.0f)));
}

void NPCHeadRotator::pickGlance() {
  OldRot = HeadRot;
  TimeRot = 0;
  ABC = drawRange(*this, 0, 5);
  switch (ABC) {
    case 1:
      HeadRot = Pos2;
      break;
    case 2:
      HeadRot = Pos1;
      break;
    case 3:
      HeadRot = Idle;
      break;
    case 4:
      HeadRot = Pos3;
      break;
    default:
      break;  // 0: the head holds still this round
  }
}

}  // namespace glowplug
