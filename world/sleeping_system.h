// Going to bed in the countryside: the same sleep as the town's (world/sleeper.h) on the second
// location's clock, with longer nights and no weather to turn.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class DayNightCycle;

class SleepingSystem : public Component {
  GLOWPLUG_COMPONENT(SleepingSystem)

 private:
  float sleepTime = 0;  // hours slept in the last sleep

 public:
  float Delay = 16;                        // s the sleep picture stays on the screen
  float minSleeping = 6;                   // fewest hours of a sleep
  float maxSleeping = 12;                  // most hours of a sleep
  DayNightCycle* dayNightCycle = nullptr;  // the countryside's clock
  SceneObject* image = nullptr;            // the full-screen sleep picture
  AudioSource* sleepingSource = nullptr;   // plays the sleeping sound
  std::vector<AudioClip*> clips;           // the sleeping sounds; one is drawn per sleep

  static void reflect(Reflector<SleepingSystem>& r);

  void isSleep();

 private:
  // Own delayed call, Delay after a sleep: the picture goes.
  void TimeUpdate();
};

}  // namespace glowplug
