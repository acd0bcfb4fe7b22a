// Going to bed in the town: the clock jumps forward by a random number of hours, the sleep
// picture covers the screen for Delay seconds, one of the sleeping sounds plays, and the weather
// turns (snow stops, or clear air turns to snow). The countryside's bed works the same way on
// its own clock (world/sleeping_system.h) and shares the arithmetic below.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class DayCycle;
class Snow;

inline constexpr float kHoursInDay = 24;

// The hour the sleeper wakes at: `hoursNow` plus `hoursSlept`, less a day when that passes
// midnight. Exactly 24 stays 24, a whole day's fraction of 1 that the clock wraps at its next
// step.
float wakeHour(float hoursNow, float hoursSlept);

// Shows the sleep picture and plays one of `clips`, drawn at random, once on `source` (the
// clip becomes the source's own clip too).
void beginSleepPicture(Component& self, SceneObject* image, AudioSource* source,
                       const std::vector<AudioClip*>& clips);

class Sleeper : public Component {
  GLOWPLUG_COMPONENT(Sleeper)

 private:
  float sleepTime = 0;  // hours slept in the last sleep

 public:
  float Delay = 16;                       // s the sleep picture stays on the screen
  float minSleeping = 3;                  // fewest hours of a sleep
  float maxSleeping = 12;                 // most hours of a sleep
  DayCycle* CycleScript = nullptr;        // the town's clock
  Snow* SnowSystemScript = nullptr;       // the weather, flipped by every sleep
  SceneObject* image = nullptr;           // the full-screen sleep picture
  AudioSource* sleepingSource = nullptr;  // plays the sleeping sound
  std::vector<AudioClip*> clips;          // the sleeping sounds; one is drawn per sleep

  static void reflect(Reflector<Sleeper>& r);

  void GoingSleep();

 private:
  // Own delayed call, Delay after a sleep: the picture goes.
  void TimeUpdate();
};

}  // namespace glowplug
