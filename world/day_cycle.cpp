#include "world/day_cycle.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "core/time_windows.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "taxi/phone_processing_unit.h"

namespace glowplug {

namespace {

bool dimmingWindow(float t) {
  return between(t, 16.3f, 24.0f) || between(t, 0.0f, 7.2f);
}
bool brighteningWindow(float t) {
  return between(t, 7.2f, 16.3f);
}
bool sparrowsWindow(float t) {
  return between(t, 7.0f, 14.0f);
}
bool crowWindow(float t) {
  return between(t, 0.0f, 3.0f);
}
bool spookyWindow(float t) {
  return between(t, 2.972f, 4.0f);
}
// The lanterns come on a little before the lighting starts to dim (16.2 against 16.3).
bool lanternsWindow(float t) {
  return between(t, 16.2f, 24.0f) || between(t, 0.0f, 7.2f);
}
bool windowsWindow(float t) {
  return between(t, 16.3f, 23.0f) || between(t, 6.0f, 7.3f);
}

void setHand(SceneObject* hand, Vec3 euler) {
  if (hand) hand->setLocalEulerAngles(euler);
}

}  // namespace

void DayCycle::reflect(Reflector<DayCycle>& r) {
  r.hidden("SpookyNight", &DayCycle::SpookyNight)
      .hidden("SunRotate", &DayCycle::SunRotate)
      .hidden("HourRotate", &DayCycle::HourRotate)
      .hidden("MinuteRotate", &DayCycle::MinuteRotate)
      .field("CycleTime", &DayCycle::CycleTime)
      .field("RealTime", &DayCycle::RealTime)
      .field("DayLength", &DayCycle::DayLength)
      .field("LightUpdate", &DayCycle::LightUpdate)
      .field("MaxIntensitySun", &DayCycle::MaxIntensitySun)
      .field("MaxIntensityAmbient", &DayCycle::MaxIntensityAmbient)
      .field("MaxIntensityReflection", &DayCycle::MaxIntensityReflection)
      .field("MinIntensitySun", &DayCycle::MinIntensitySun)
      .field("MinIntensityAmbient", &DayCycle::MinIntensityAmbient)
      .field("MinIntensityReflection", &DayCycle::MinIntensityReflection)
      .field("SunLight", &DayCycle::SunLight)
      .required("its part of the day cycle is skipped")
      .field("HourNeedle", &DayCycle::HourNeedle)
      .field("MinuteNeedle", &DayCycle::MinuteNeedle)
      .field("H_UkraineClock", &DayCycle::H_UkraineClock)
      .field("M_UkraineClock", &DayCycle::M_UkraineClock)
      .field("Sparrows", &DayCycle::Sparrows)
      .required("its part of the day cycle is skipped")
      .field("Crow", &DayCycle::Crow)
      .required("its part of the day cycle is skipped")
      .field("Lanterns", &DayCycle::Lanterns)
      .required("its part of the day cycle is skipped")
      .field("Subwoofer", &DayCycle::Subwoofer)
      .required("its part of the day cycle is skipped")
      .field("TV_Screen", &DayCycle::TV_Screen)
      .required("its part of the day cycle is skipped")
      .field("LanternsMaterial", &DayCycle::LanternsMaterial)
      .field("TrafficLight_F", &DayCycle::TrafficLight_F)
      .field("TrafficLight_R", &DayCycle::TrafficLight_R)
      .field("TrafficLight_H", &DayCycle::TrafficLight_H)
      .field("WindowLights", &DayCycle::WindowLights)
      .field("PhoneProccesor", &DayCycle::PhoneProccesor)
      .required("its part of the day cycle is skipped");
  r.op<&DayCycle::SetTimeDay>("SetTimeDay");
}

// Minutes are dropped: a device at 14:59 starts the town at 14:00. RealTime waits for the first
// step, like everything else the clock drives.
void DayCycle::onStart() {
  reportBadLengths();
  CycleTime = engine().deviceHour / 24.0;
}

void DayCycle::onPhysicsStep() {
  UpdateTimeCycle();
  RotateSun();
  UpdateLighting();
  UpdateEffects();
  UpdateLanterns();
  UpdateClocks();
}

void DayCycle::SetTimeDay() {
  CycleTime = 0.41;
}

void DayCycle::reportBadLengths() {
  if (DayLength <= 0) {
    engine().log(object().path() + "#DayCycle: DayLength is " + std::to_string(DayLength) +
                 ", must be positive; the clock cannot run");
  }
  if (LightUpdate <= 0) {
    engine().log(object().path() + "#DayCycle: LightUpdate is " + std::to_string(LightUpdate) +
                 ", must be positive; the lighting cannot ramp");
  }
}

// The overshoot past midnight is dropped, and RealTime keeps its value just above 24 for the
// step that wrapped. The step is added at full precision, so a day lasts DayLength seconds.
void DayCycle::UpdateTimeCycle() {
  CycleTime += engine().time().deltaTime / DayLength;
  RealTime = static_cast<float>(CycleTime * 24.0);
  if (CycleTime > 1.0) CycleTime = 0;
}

// Below the horizon at midnight, rising at six, overhead at noon.
void DayCycle::RotateSun() {
  SunRotate = static_cast<float>(CycleTime * 360.0 - 90.0);
  object().setLocalEulerAngles({SunRotate, 0, 0});
}

// The ramps follow the clock, not the sun's angle, so every quantity moves at the same linear
// rate and each one independently of the others.
void DayCycle::UpdateLighting() {
  const float t = RealTime;
  const float rate = engine().time().dt() / LightUpdate;
  RenderSettings& settings = scene().renderSettings;
  if (dimmingWindow(t)) {
    lowerTowards(settings.ambientIntensity, MinIntensityAmbient, rate);
    lowerTowards(settings.reflectionIntensity, MinIntensityReflection, rate);
    if (SunLight) lowerTowards(SunLight->intensity, MinIntensitySun, rate);
  }
  if (brighteningWindow(t)) {
    raiseTowards(settings.ambientIntensity, MaxIntensityAmbient, rate);
    raiseTowards(settings.reflectionIntensity, MaxIntensityReflection, rate);
    if (SunLight) raiseTowards(SunLight->intensity, MaxIntensitySun, rate);
  }
}

void DayCycle::UpdateEffects() {
  const float t = RealTime;
  if (sparrowsWindow(t)) {
    setActive(Sparrows, true);
    setActive(Subwoofer, false);
  } else {
    setActive(Subwoofer, true);
    setActive(Sparrows, false);
  }
  setActive(Crow, crowWindow(t));
  ArmSpookyCall();
}

// Only with the television on in the small hours, and once per scene: a later night, or the
// screen switched on again, never brings a second call.
void DayCycle::ArmSpookyCall() {
  if (!TV_Screen || !TV_Screen->activeInHierarchy()) return;
  if (!spookyWindow(RealTime) || SpookyNight) return;
  SpookyNight = true;
  if (PhoneProccesor) PhoneProccesor->SpookyCAllOut();
}

void DayCycle::UpdateLanterns() {
  const float t = RealTime;
  const bool night = lanternsWindow(t);
  setActive(Lanterns, night);
  setGlow(LanternsMaterial, night);
  setGlow(TrafficLight_F, night);
  setGlow(TrafficLight_R, night);
  setGlow(TrafficLight_H, night);
  setGlow(WindowLights, windowsWindow(t));
}

// The hour hand goes round twice a day; angles past 360 are the same positions again.
void DayCycle::UpdateClocks() {
  const float t = RealTime;
  HourRotate = t * 30.0f;
  MinuteRotate = std::fmod(t, 1.0f) * 360.0f;
  setHand(HourNeedle, {16, 0, -HourRotate});
  setHand(MinuteNeedle, {16, 0, -MinuteRotate});
  setHand(H_UkraineClock, {HourRotate, 0, 0});
  setHand(M_UkraineClock, {MinuteRotate, 0, 0});
}

}  // namespace glowplug
