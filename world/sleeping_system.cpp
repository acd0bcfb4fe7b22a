/*
 * Runs a sleep against a DayNightCycle: isSleep draws the hours, sets the clock, starts the
 * picture and sound, and schedules TimeUpdate to hide the picture after Delay. The wake hour and
 * the picture come from the helpers shared with Sleeper.
 */
#include "world/sleeping_system.h"

#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "world/day_night_cycle.h"
#include "world/sleeper.h"

namespace glowplug {

void SleepingSystem::reflect(Reflector<SleepingSystem>& r) {
  r.hidden("sleepTime", &SleepingSystem::sleepTime)
      .field("Delay", &SleepingSystem::Delay)
      .field("minSleeping", &SleepingSystem::minSleeping)
      .field("maxSleeping", &SleepingSystem::maxSleeping)
      .field("dayNightCycle", &SleepingSystem::dayNightCycle)
      .required("sleeping does not move the clock")
      .field("image", &SleepingSystem::image)
      .required("no sleep picture covers the screen")
      .field("sleepingSource", &SleepingSystem::sleepingSource)
      .required("sleep is silent")
      .field("clips", &SleepingSystem::clips)
      .required("sleep is silent");
  r.op<&SleepingSystem::isSleep>("isSleep").op<&SleepingSystem::TimeUpdate>("TimeUpdate");
}

void SleepingSystem::isSleep() {
  sleepTime = drawRange(*this, minSleeping, maxSleeping);
  // Without a clock only the time jump is skipped; the picture, the sound and the delayed call
  // still follow.
  if (dayNightCycle) {
    // For example, 21 + 8 = 29 wraps to 5, stored as 5 / 24, about 0.208.
    dayNightCycle->TimeCycle = wakeHour(dayNightCycle->realTime, sleepTime) / kHoursInDay;
  }
  beginSleepPicture(*this, image, sleepingSource, clips);
  schedule<&SleepingSystem::TimeUpdate>(Delay);
}

void SleepingSystem::TimeUpdate() {
  setActive(image, false);
}

}  // namespace glowplug
