/*
 * Carries out a sleep as one call and a delayed one: GoingSleep draws the hours, moves the clock,
 * starts the picture and sound and flips the weather, then schedules TimeUpdate to take the
 * picture away. The two free functions hold the steps that do not depend on the type of clock.
 */
#include "world/sleeper.h"

#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "world/day_cycle.h"
#include "world/snow.h"

namespace glowplug {

float wakeHour(float hoursNow, float hoursSlept) {
  float w = hoursSlept + hoursNow;
  // One day at most comes off, which is enough while neither argument exceeds 24: 22 + 5 = 27
  // becomes 3, and 10 + 5 stays 15.
  if (w > kHoursInDay) w -= kHoursInDay;
  return w;
}

void beginSleepPicture(Component& self, SceneObject* image, AudioSource* source,
                       const std::vector<AudioClip*>& clips) {
  setActive(image, true);
  // The picture is already up, so a sleep without clips is merely silent, and no index is drawn
  // from an empty list.
  if (clips.empty()) return;
  // The integer draw leaves out its upper bound: three clips give 0, 1 or 2.
  AudioClip* clip = clips[static_cast<size_t>(drawRange(self, 0, static_cast<int>(clips.size())))];
  if (source) source->clip = clip;
  playOneShot(source, clip);
}

void Sleeper::reflect(Reflector<Sleeper>& r) {
  r.hidden("sleepTime", &Sleeper::sleepTime)
      .field("Delay", &Sleeper::Delay)
      .field("minSleeping", &Sleeper::minSleeping)
      .field("maxSleeping", &Sleeper::maxSleeping)
      .field("CycleScript", &Sleeper::CycleScript)
      .required("sleeping does not move the clock")
      .field("SnowSystemScript", &Sleeper::SnowSystemScript)
      .required("sleeping leaves the weather as it is")
      .field("image", &Sleeper::image)
      .required("no sleep picture covers the screen")
      .field("sleepingSource", &Sleeper::sleepingSource)
      .required("sleep is silent")
      .field("clips", &Sleeper::clips)
      .required("sleep is silent");
  r.op<&Sleeper::GoingSleep>("GoingSleep").op<&Sleeper::TimeUpdate>("TimeUpdate");
}

// Only the clock's fraction is written: its hour, sun and lamps follow at its next step, and its
// light ramps go on from where they stand.
void Sleeper::GoingSleep() {
  sleepTime = drawRange(*this, minSleeping, maxSleeping);
  if (CycleScript) {
    // Hours go in and a fraction of the day comes out: waking at 6 stores 6 / 24 = 0.25.
    CycleScript->CycleTime = wakeHour(CycleScript->RealTime, sleepTime) / kHoursInDay;
  }
  beginSleepPicture(*this, image, sleepingSource, clips);
  if (SnowSystemScript) SnowSystemScript->ChangeWeatherCondition();
  schedule<&Sleeper::TimeUpdate>(Delay);
}

void Sleeper::TimeUpdate() {
  setActive(image, false);
}

}  // namespace glowplug
