// A standing figure's head glancing about: every WaitTime seconds it picks one of its four poses
// at random, or holds still for the round, and turns there in one second. The component sits on
// the head.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class NPCHeadRotator : public Component {
  GLOWPLUG_COMPONENT(NPCHeadRotator)

 private:
  int ABC = 0;                // last pick, 0 to 4; 0 holds the pose for the round
  float TimeRot = 0;          // seconds since the last pick
  Quat OldRot{0, 0, 0, 0};    // pose the head turns from
  Quat HeadRot{0, 0, 0, 0};   // pose the head turns to
  Quat HeadAxis{0, 0, 0, 0};  // kept with the others, not used

 public:
  float WaitTime = 0;  // seconds between picks
  Quat Idle;           // the head's poses, local rotations: looking ahead
  Quat Pos1;           // first glance
  Quat Pos2;           // second glance
  Quat Pos3;           // third glance

  void onStart() override;
  void onFrame() override;

  static void reflect(Reflector<NPCHeadRotator>& r);

 private:
  void pickGlance();
};

}  // namespace glowplug
