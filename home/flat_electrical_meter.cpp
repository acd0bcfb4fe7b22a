#include "home/flat_electrical_meter.h"

#include <cmath>
#include <string>

#include "core/lamp_glow.h"
#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/scene_object.h"
#include "home/fridge.h"
#include "home/meter_parts.h"
#include "home/sonya.h"

namespace glowplug {

namespace {
using Meter = FlatElectricalMeter;
}  // namespace

struct FlatElectricalMeter::LampWiring {
  bool Meter::*flag;
  SceneObject* Meter::*toggle;
  Light* Meter::*light;
  Material* Meter::*glow;
  AudioSource* Meter::*click;
  float Meter::*load;
  Phase phase;
  float turnWhenOn;  // degrees about the toggle's own X axis; switching off turns it back
};

namespace {

using Phase = FlatElectricalMeter::Phase;

// The flat's wiring: which phase feeds each lamp, what it draws and how its toggle moves. Lamp 1
// has a small rocker, lamp 6 a switch mounted the other way up.
constexpr FlatElectricalMeter::LampWiring kLamps[] = {
    {&Meter::lightZero, &Meter::Switch0, &Meter::light0, &Meter::Light0, &Meter::Light_0,
     &Meter::highLightPower_W, Phase::Two, -30},
    {&Meter::lightOne, &Meter::Switch1, &Meter::light1, &Meter::Light1, &Meter::Light_1,
     &Meter::lowLightPower_W, Phase::Two, -13},
    {&Meter::lightTwo, &Meter::Switch2, &Meter::light2, &Meter::Light2, &Meter::Light_2,
     &Meter::highLightPower_W, Phase::One, -30},
    {&Meter::lightThree, &Meter::Switch3, &Meter::light3, &Meter::Light3, &Meter::Light_3,
     &Meter::highLightPower_W, Phase::One, -30},
    {&Meter::lightFour, &Meter::Switch4, &Meter::light4, &Meter::Light4, &Meter::Light_4,
     &Meter::highLightPower_W, Phase::One, -30},
    {&Meter::lightFive, &Meter::Switch5, &Meter::light5, &Meter::Light5, &Meter::Light_5,
     &Meter::lowLightPower_W, Phase::Two, -30},
    {&Meter::lightSix, &Meter::Switch6, &Meter::light6, &Meter::Light6, &Meter::Light_6,
     &Meter::lowLightPower_W, Phase::One, 50},
};

constexpr float kBreakerTurn = 50;  // degrees about the handle's own Z axis; off is positive

void turnAboutZ(SceneObject* handle, float degrees) {
  if (handle) handle->rotate({0, 0, degrees});
}

}  // namespace

void FlatElectricalMeter::reflect(Reflector<FlatElectricalMeter>& r) {
  r.field("isOnOne", &Meter::isOnOne)
      .field("isOnTwo", &Meter::isOnTwo)
      .field("lightZero", &Meter::lightZero)
      .field("lightOne", &Meter::lightOne)
      .field("lightTwo", &Meter::lightTwo)
      .field("lightThree", &Meter::lightThree)
      .field("lightFour", &Meter::lightFour)
      .field("lightFive", &Meter::lightFive)
      .field("lightSix", &Meter::lightSix)
      .field("isOverloaded", &Meter::isOverloaded)
      .field("TargetKiloWatts", &Meter::TargetKiloWatts)
      .field("Angel0", &Meter::Angel0)
      .field("Angel1", &Meter::Angel1)
      .field("Angel10", &Meter::Angel10)
      .field("Angel100", &Meter::Angel100)
      .field("Angel1000", &Meter::Angel1000)
      .field("used_kWh", &Meter::used_kWh)
      .field("maxWatts", &Meter::maxWatts)
      .field("lowLightPower_W", &Meter::lowLightPower_W)
      .field("highLightPower_W", &Meter::highLightPower_W)
      .field("FridgePower", &Meter::FridgePower)
      .field("disk", &Meter::disk)
      .field("RPM_pointer", &Meter::RPM_pointer)
      .field("Half_kW", &Meter::Half_kW)
      .field("One_kW", &Meter::One_kW)
      .field("Ten_kW", &Meter::Ten_kW)
      .field("Hunred_kW", &Meter::Hunred_kW)
      .field("Thousand_kW", &Meter::Thousand_kW)
      .field("BreakerHandleOne", &Meter::BreakerHandleOne)
      .field("BreakerHandleTwo", &Meter::BreakerHandleTwo)
      .field("Switch0", &Meter::Switch0)
      .field("Switch1", &Meter::Switch1)
      .field("Switch2", &Meter::Switch2)
      .field("Switch3", &Meter::Switch3)
      .field("Switch4", &Meter::Switch4)
      .field("Switch5", &Meter::Switch5)
      .field("Switch6", &Meter::Switch6)
      .field("light0", &Meter::light0)
      .required("that lamp casts no light")
      .field("light1", &Meter::light1)
      .required("that lamp casts no light")
      .field("light2", &Meter::light2)
      .required("that lamp casts no light")
      .field("light3", &Meter::light3)
      .required("that lamp casts no light")
      .field("light4", &Meter::light4)
      .required("that lamp casts no light")
      .field("light5", &Meter::light5)
      .required("that lamp casts no light")
      .field("light6", &Meter::light6)
      .required("that lamp casts no light")
      .field("lightF", &Meter::lightF)
      .field("Light0", &Meter::Light0)
      .field("Light1", &Meter::Light1)
      .field("Light2", &Meter::Light2)
      .field("Light3", &Meter::Light3)
      .field("Light4", &Meter::Light4)
      .field("Light5", &Meter::Light5)
      .field("Light6", &Meter::Light6)
      .field("LightF", &Meter::LightF)
      .field("tvScreen", &Meter::tvScreen)
      .field("tvPCB", &Meter::tvPCB)
      .field("Breakers", &Meter::Breakers)
      .required("that sound stays silent")
      .field("Light_0", &Meter::Light_0)
      .field("Light_1", &Meter::Light_1)
      .field("Light_2", &Meter::Light_2)
      .field("Light_3", &Meter::Light_3)
      .field("Light_4", &Meter::Light_4)
      .field("Light_5", &Meter::Light_5)
      .field("Light_6", &Meter::Light_6)
      .field("Idle", &Meter::Idle)
      .required("that sound stays silent")
      .field("Overloaded", &Meter::Overloaded)
      .required("that sound stays silent")
      .field("Fridge", &Meter::Fridge)
      .field("On", &Meter::On)
      .field("Off", &Meter::Off)
      .field("fridge", &Meter::fridge)
      .required("the panel leaves that appliance out")
      .field("sonya", &Meter::sonya)
      .required("the panel leaves that appliance out");
  r.op<&Meter::Phase1>("Phase1")
      .op<&Meter::Phase2>("Phase2")
      .op<&Meter::lantern0>("lantern0")
      .op<&Meter::lantern1>("lantern1")
      .op<&Meter::lantern2>("lantern2")
      .op<&Meter::lantern3>("lantern3")
      .op<&Meter::lantern4>("lantern4")
      .op<&Meter::lantern5>("lantern5")
      .op<&Meter::lantern6>("lantern6");
}

// The scene's load leaves the fridge out: it runs from the moment the panel does.
void FlatElectricalMeter::onStart() {
  TargetKiloWatts += FridgePower;
  if (maxWatts <= 0) {
    engine().log(object().path() + "#FlatElectricalMeter: maxWatts is " + std::to_string(maxWatts) +
                 "; any load above 0 W trips a breaker");
  }
}

void FlatElectricalMeter::onPhysicsStep() {
  UpdateKiloWatts();
  UpdatePoints();
  UpdateSound();
  if (TargetKiloWatts > maxWatts) OverLoad();
}

// One second at 1000 W adds one unit. The reading written from outside (scene data, a script)
// takes over from the running total.
void FlatElectricalMeter::UpdateKiloWatts() {
  if (!counterSynced_ || used_kWh != counterWritten_) counterTotal_ = used_kWh;
  counterSynced_ = true;
  counterTotal_ += engine().time().deltaTime * TargetKiloWatts / 1000.0;
  used_kWh = static_cast<float>(counterTotal_);
  counterWritten_ = used_kWh;
}

// Each drum creeps on as the one below it turns, so a drum shows its digit plus the fraction the
// lower drums have run.
void FlatElectricalMeter::UpdatePoints() {
  const double u = counterTotal_;
  Angel0 = static_cast<float>(std::fmod(u, 10.0));
  Angel1 = static_cast<float>(std::fmod(u, 100.0) / 10.0 - Angel0 / 10.0);
  Angel10 = static_cast<float>(std::fmod(u, 1000.0) / 100.0 - Angel1 / 10.0);
  Angel100 = static_cast<float>(std::fmod(u, 10000.0) / 1000.0 - Angel10 / 10.0);
  Angel1000 = static_cast<float>(std::fmod(u, 100000.0) / 10000.0 - Angel100 / 100.0);
  setRotation(disk, {0, -360 * Angel0, 0});
  setRotation(RPM_pointer, {180 * Angel0, 0, 0});
  setRotation(Half_kW, {0, 0, -36 * Angel0});
  setRotation(One_kW, {0, 0, -36 * Angel1});
  setRotation(Ten_kW, {0, 0, -36 * Angel10});
  setRotation(Hunred_kW, {0, 0, -36 * Angel100});
  setRotation(Thousand_kW, {0, 0, -36 * Angel1000});
}

// The hum rises in pitch and volume with the load.
void FlatElectricalMeter::UpdateSound() {
  if (!Idle) return;
  if (TargetKiloWatts <= 0) {
    Idle->mute = true;
    return;
  }
  Idle->mute = false;
  Idle->pitch = 1 + 0.3f * loadShare();
  Idle->volume = 0.2f + 0.2f * loadShare();
}

// A limit of 0 or less would divide by nothing; the hum then sounds as at full load.
float FlatElectricalMeter::loadShare() const {
  return maxWatts > 0 ? TargetKiloWatts / maxWatts : 1.0f;
}

// A coin decides which breaker trips. A breaker that is already off has nothing left to shed, so
// the other one trips instead; with both off there is nothing to trip.
void FlatElectricalMeter::OverLoad() {
  isOverloaded = drawValue(*this) >= 0.5f;
  if (isOverloaded && !isOnOne) isOverloaded = false;
  if (!isOverloaded && !isOnTwo) isOverloaded = isOnOne;
  if (!isOnOne && !isOnTwo) return;
  if (Overloaded) Overloaded->Play();
  if (isOverloaded) {
    breakPhaseOne(false);
  } else {
    breakPhaseTwo(false);
  }
}

void FlatElectricalMeter::Phase1() {
  if (isOnOne) {
    breakPhaseOne(true);
  } else {
    makePhaseOne();
  }
}

void FlatElectricalMeter::Phase2() {
  if (isOnTwo) {
    breakPhaseTwo(true);
  } else {
    makePhaseTwo();
  }
}

void FlatElectricalMeter::breakPhaseOne(bool withClick) {
  isOnOne = false;
  turnAboutZ(BreakerHandleOne, kBreakerTurn);
  if (withClick) clickBreakers(Off);
  powerPhaseOneLoads(false);
}

void FlatElectricalMeter::makePhaseOne() {
  isOnOne = true;
  turnAboutZ(BreakerHandleOne, -kBreakerTurn);
  clickBreakers(On);
  powerPhaseOneLoads(true);
}

void FlatElectricalMeter::breakPhaseTwo(bool withClick) {
  isOnTwo = false;
  turnAboutZ(BreakerHandleTwo, kBreakerTurn);
  if (withClick) clickBreakers(Off);
  lightLampsOf(Phase::Two, false);
}

void FlatElectricalMeter::makePhaseTwo() {
  isOnTwo = true;
  turnAboutZ(BreakerHandleTwo, -kBreakerTurn);
  clickBreakers(On);
  lightLampsOf(Phase::Two, true);
}

// Phase one's loads in their order: the fridge's hum and load, its interior lamp while the door
// is open, the television while it is switched on, then the lamps.
void FlatElectricalMeter::powerPhaseOneLoads(bool powered) {
  const float sign = powered ? 1.0f : -1.0f;
  enableSource(Fridge, powered);
  TargetKiloWatts += sign * FridgePower;
  if (fridge && fridge->isOpen) setLamp(LightF, lightF, powered);
  if (sonya && sonya->isOn) {
    setGlow(tvScreen, powered);
    setActive(tvPCB, powered);
    TargetKiloWatts += sign * sonya->power;
    // The picture, its sound and the light of the screen go and come back with the power too.
    sonya->showPicture(powered);
  }
  lightLampsOf(Phase::One, powered);
}

void FlatElectricalMeter::lightLampsOf(Phase phase, bool lit) {
  for (const LampWiring& lamp : kLamps) {
    if (lamp.phase == phase && this->*lamp.flag) lightLamp(lamp, lit);
  }
}

void FlatElectricalMeter::lightLamp(const LampWiring& lamp, bool lit) {
  setLamp(this->*lamp.glow, this->*lamp.light, lit);
  TargetKiloWatts += (lit ? 1.0f : -1.0f) * this->*lamp.load;
}

// The switch remembers its position whatever the breakers do; the lamp follows only while its
// phase is on.
void FlatElectricalMeter::switchLamp(const LampWiring& lamp) {
  bool& on = this->*lamp.flag;
  on = !on;
  if (SceneObject* toggle = this->*lamp.toggle) {
    toggle->rotate({on ? lamp.turnWhenOn : -lamp.turnWhenOn, 0, 0});
  }
  playOneShot(this->*lamp.click, on ? On : Off);
  if (isPhaseOn(lamp.phase)) lightLamp(lamp, on);
}

bool FlatElectricalMeter::isPhaseOn(Phase phase) const {
  return phase == Phase::One ? isOnOne : isOnTwo;
}

void FlatElectricalMeter::clickBreakers(AudioClip* clip) {
  playOneShot(Breakers, clip);
}

void FlatElectricalMeter::lantern0() {
  switchLamp(kLamps[0]);
}
void FlatElectricalMeter::lantern1() {
  switchLamp(kLamps[1]);
}
void FlatElectricalMeter::lantern2() {
  switchLamp(kLamps[2]);
}
void FlatElectricalMeter::lantern3() {
  switchLamp(kLamps[3]);
}
void FlatElectricalMeter::lantern4() {
  switchLamp(kLamps[4]);
}
void FlatElectricalMeter::lantern5() {
  switchLamp(kLamps[5]);
}
void FlatElectricalMeter::lantern6() {
  switchLamp(kLamps[6]);
}

}  // namespace glowplug
