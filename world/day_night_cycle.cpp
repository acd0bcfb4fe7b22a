#include "world/day_night_cycle.h"

#include <cmath>
#include <string>

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "core/time_windows.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

bool dimmingWindow(float t) {
  return between(t, 16.5f, 23.8f) || between(t, 1.0f, 7.0f);
}
bool brighteningWindow(float t) {
  return between(t, 7.15f, 16.2f);
}
bool morningFogWindow(float t) {
  return between(t, 2.0f, 8.0f);
}
bool clearingFogWindow(float t) {
  return between(t, 8.0f, 22.0f);
}
bool lampsWindow(float t) {
  return between(t, 17.0f, 23.55f) || between(t, 0.0f, 7.0f);
}
bool sparrowsWindow(float t) {
  return between(t, 8.2f, 16.0f);
}
bool crowWindow(float t) {
  return between(t, 2.9f, 3.6f);
}
bool bells6Window(float t) {
  return between(t, 5.8f, 6.4f) || between(t, 17.8f, 18.4f);
}
bool bells9Window(float t) {
  return between(t, 8.8f, 9.4f) || between(t, 20.8f, 21.4f);
}
bool bells12Window(float t) {
  return between(t, 11.8f, 12.4f);
}

// The levels the sun and the ambient move between; a ramp may pass one by a single step.
constexpr float kNightLevel = 0;
constexpr float kDayLevel = 1;
constexpr float kClearFog = 0.03f;
constexpr float kMorningFog = 0.15f;

void setHand(SceneObject* hand, float angle) {
  if (hand) hand->setLocalEulerAngles({angle, 0, 0});
}

}  // namespace

void DayNightCycle::reflect(Reflector<DayNightCycle>& r) {
  r.hidden("bells6", &DayNightCycle::bells6)
      .hidden("bells9", &DayNightCycle::bells9)
      .hidden("bells12", &DayNightCycle::bells12)
      .hidden("ObjLenth", &DayNightCycle::ObjLenth)
      .hidden("SprLenth", &DayNightCycle::SprLenth)
      .hidden("rotate", &DayNightCycle::rotate)
      .hidden("sunRate", &DayNightCycle::sunRate)
      .hidden("fogRate", &DayNightCycle::fogRate)
      .field("TimeCycle", &DayNightCycle::TimeCycle)
      .hidden("h", &DayNightCycle::h)
      .hidden("m", &DayNightCycle::m)
      .field("realTime", &DayNightCycle::realTime)
      .field("dayInSeconds", &DayNightCycle::dayInSeconds)
      .field("MultiplierSunIntensivity", &DayNightCycle::MultiplierSunIntensivity)
      .field("MultiplierFogDenisty", &DayNightCycle::MultiplierFogDenisty)
      .field("sun", &DayNightCycle::sun)
      .required("its part of the day-night cycle is skipped")
      .field("h_Pointer", &DayNightCycle::h_Pointer)
      .required("its part of the day-night cycle is skipped")
      .field("m_Pointer", &DayNightCycle::m_Pointer)
      .required("its part of the day-night cycle is skipped")
      .field("h_PointerCottage", &DayNightCycle::h_PointerCottage)
      .required("its part of the day-night cycle is skipped")
      .field("m_PointerCottage", &DayNightCycle::m_PointerCottage)
      .required("its part of the day-night cycle is skipped")
      .field("C_crow", &DayNightCycle::C_crow)
      .required("its part of the day-night cycle is skipped")
      .field("lights", &DayNightCycle::lights)
      .field("sparrows", &DayNightCycle::sparrows)
      .field("windowsLight", &DayNightCycle::windowsLight)
      .required("its part of the day-night cycle is skipped")
      .field("ChurchBells", &DayNightCycle::ChurchBells)
      .required("its part of the day-night cycle is skipped")
      .field("BellStrike6", &DayNightCycle::BellStrike6)
      .required("its part of the day-night cycle is skipped")
      .field("BellStrike9", &DayNightCycle::BellStrike9)
      .required("its part of the day-night cycle is skipped")
      .field("BellStrike12", &DayNightCycle::BellStrike12)
      .required("its part of the day-night cycle is skipped");
}

// Only diagnostics: the clock itself starts where the scene data left TimeCycle.
void DayNightCycle::onStart() {
  reportBadValues();
}

void DayNightCycle::onPhysicsStep() {
  UpdateTime();
  UpdateSun();
  UpdateFog();
  UpdateClocks();
  LightsUpdate();
  AnimalUpdate();
  ChurchUpdate();
}

void DayNightCycle::reportBadValues() {
  if (!(dayInSeconds > 0)) {
    engine().log(object().path() + "#DayNightCycle: dayInSeconds is " +
                 std::to_string(dayInSeconds) + ", must be positive; the clock stands still");
  }
}

// The wrap comes before the hours are worked out, so realTime never passes 24; the overshoot
// past midnight is dropped. A day length that is not positive would freeze the clock at
// midnight or run it backwards for ever, so the clock holds its time instead.
void DayNightCycle::UpdateTime() {
  if (dayInSeconds > 0) TimeCycle += engine().time().dt() / dayInSeconds;
  if (TimeCycle > 1.0f) TimeCycle = 0;
  realTime = TimeCycle * 24.0f;
}

// One level drives both the sun and the ambient; it moves only while both are still on the
// near side of the level it is heading for. Without a sun the ambient ramps alone.
void DayNightCycle::UpdateSun() {
  rotate = TimeCycle * 360.0f - 90.0f;
  object().setLocalEulerAngles({rotate, 90, 0});
  const float t = realTime;
  const float rate = engine().time().dt() * MultiplierSunIntensivity;
  RenderSettings& settings = scene().renderSettings;
  const float sunIntensity = sun ? sun->intensity : settings.ambientIntensity;
  bool changed = false;
  if (dimmingWindow(t) && settings.ambientIntensity > kNightLevel && sunIntensity > kNightLevel) {
    sunRate -= rate;
    changed = true;
  }
  if (brighteningWindow(t) && settings.ambientIntensity < kDayLevel && sunIntensity < kDayLevel) {
    sunRate += rate;
    changed = true;
  }
  if (!changed) return;
  settings.ambientIntensity = sunRate;
  if (sun) sun->intensity = sunRate;
}

// The test reads the scene's density but the value written is the clock's own, so the first
// change after the scene starts sets the density from 0.03, whatever the scene began with.
void DayNightCycle::UpdateFog() {
  const float t = realTime;
  const float rate = engine().time().dt() * MultiplierFogDenisty;
  RenderSettings& settings = scene().renderSettings;
  if (morningFogWindow(t) && settings.fogDensity < kMorningFog) {
    fogRate += rate;
    settings.fogDensity = fogRate;
  }
  if (clearingFogWindow(t) && settings.fogDensity > kClearFog) {
    fogRate -= rate;
    settings.fogDensity = fogRate;
  }
}

// The hour hand goes round twice a day; angles past 360 are the same positions again.
void DayNightCycle::UpdateClocks() {
  const float t = realTime;
  h = t * 30.0f;
  m = std::fmod(t, 1.0f) * 360.0f;
  setHand(h_Pointer, h);
  setHand(h_PointerCottage, h);
  setHand(m_Pointer, m);
  setHand(m_PointerCottage, m);
}

// The window glow follows the lamps, once for each lamp: with no lamps it is left as it is.
void DayNightCycle::LightsUpdate() {
  const bool night = lampsWindow(realTime);
  const int count = static_cast<int>(lights.size());
  for (ObjLenth = 0; ObjLenth < count; ++ObjLenth) {
    setActive(lights[static_cast<size_t>(ObjLenth)], night);
    setGlow(windowsLight, night);
  }
}

void DayNightCycle::AnimalUpdate() {
  const bool day = sparrowsWindow(realTime);
  const int count = static_cast<int>(sparrows.size());
  for (SprLenth = 0; SprLenth < count; ++SprLenth) {
    setActive(sparrows[static_cast<size_t>(SprLenth)], day);
  }
  setActive(C_crow, crowWindow(realTime));
}

// The rows are tested in order, each against the flags as they stand at that moment; the bells
// fall silent only when no row is due.
void DayNightCycle::ChurchUpdate() {
  const float t = realTime;
  ringOrRest(bells6, bells6Window(t), BellStrike6, bells9, bells12);
  ringOrRest(bells9, bells9Window(t), BellStrike9, bells6, bells12);
  ringOrRest(bells12, bells12Window(t), BellStrike12, bells6, bells9);
}

// The clip is given before the source is switched on, so switching it on starts that clip.
// Giving the same clip again while it rings changes nothing.
void DayNightCycle::ringOrRest(bool& due, bool inWindow, AudioClip* strike, bool otherDue,
                               bool secondOtherDue) {
  if (inWindow) {
    due = true;
    if (!ChurchBells) return;
    ChurchBells->clip = strike;
    ChurchBells->setEnabled(true);
    return;
  }
  due = false;
  if (ChurchBells && !otherDue && !secondOtherDue) ChurchBells->setEnabled(false);
}

}  // namespace glowplug
