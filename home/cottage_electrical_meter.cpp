#include "home/cottage_electrical_meter.h"

#include <cmath>

#include "core/lamp_glow.h"
#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/scene_object.h"
#include "home/meter_parts.h"

namespace glowplug {

namespace {

using Meter = CottageElectricalMeter;

constexpr float kBreakerTurn = 50;       // degrees about the handle's own Y axis; on is positive
constexpr float kSwitchTurn = 13;        // degrees about the toggle's own X axis; off is positive
constexpr float kCottageLoad = 1;        // kW
constexpr float kGarageLoad = 2;         // kW
constexpr float kOverloadLimit = 2;      // kW; a load strictly above it arms a trip
constexpr float kShortestTripDelay = 1;  // seconds
constexpr float kLongestTripDelay = 30;  // seconds

}  // namespace

void CottageElectricalMeter::reflect(Reflector<CottageElectricalMeter>& r) {
  r.field("MainIsOn", &Meter::MainIsOn)
      .field("Cottage", &Meter::Cottage)
      .field("Garage", &Meter::Garage)
      .field("ProtectedOverload", &Meter::ProtectedOverload)
      .field("TargetKw", &Meter::TargetKw)
      .field("Angle0", &Meter::Angle0)
      .field("Angle1", &Meter::Angle1)
      .field("Angle2", &Meter::Angle2)
      .field("Angle3", &Meter::Angle3)
      .field("Angle4", &Meter::Angle4)
      .field("PointerAngle", &Meter::PointerAngle)
      .field("DiskAngle", &Meter::DiskAngle)
      .field("OverloadDelayTime", &Meter::OverloadDelayTime)
      .field("UsedKwh", &Meter::UsedKwh)
      .field("Disk", &Meter::Disk)
      .field("RPM_Pointer", &Meter::RPM_Pointer)
      .field("Kw0", &Meter::Kw0)
      .field("Kw1", &Meter::Kw1)
      .field("Kw2", &Meter::Kw2)
      .field("Kw3", &Meter::Kw3)
      .field("Kw4", &Meter::Kw4)
      .field("Breaker", &Meter::Breaker)
      .required("that handle does not move")
      .field("Switch1", &Meter::Switch1)
      .required("that handle does not move")
      .field("Switch2", &Meter::Switch2)
      .required("that handle does not move")
      .field("CottageLight", &Meter::CottageLight)
      .field("GarageLight", &Meter::GarageLight)
      .field("Light1", &Meter::Light1)
      .required("that lamp casts no light")
      .field("Light2", &Meter::Light2)
      .required("that lamp casts no light")
      .field("Light3", &Meter::Light3)
      .required("that lamp casts no light")
      .field("breaker", &Meter::breaker)
      .required("that sound stays silent")
      .field("switch1", &Meter::switch1)
      .required("that sound stays silent")
      .field("switch2", &Meter::switch2)
      .required("that sound stays silent")
      .field("Idle", &Meter::Idle)
      .required("that sound stays silent")
      .field("On", &Meter::On)
      .field("Off", &Meter::Off)
      .field("Overload", &Meter::Overload);
  r.op<&Meter::CircruitBreaker>("CircruitBreaker")
      .op<&Meter::Light1Enabler>("Light1Enabler")
      .op<&Meter::Light2Enabler>("Light2Enabler")
      .op<&Meter::UpdateTransforms>("UpdateTransforms")
      .op<&Meter::Overloaded>("Overloaded");
}

void CottageElectricalMeter::onFrame() {
  UpdateKilloWatts();
  isOverloaded();
  UpdateSound();
}

// A third of a kWh per second at 10 kW: the counter runs fast enough to watch.
void CottageElectricalMeter::UpdateKilloWatts() {
  const double deltaTime = engine().time().deltaTime;
  counterTotal_ = counterReading() + (deltaTime / 3.0) * (TargetKw / 10.0);
  UsedKwh = static_cast<float>(counterTotal_);
  counterWritten_ = UsedKwh;
}

// The reading written from outside (scene data, a script) takes over from the running total.
double CottageElectricalMeter::counterReading() {
  if (!counterSynced_ || UsedKwh != counterWritten_) counterTotal_ = UsedKwh;
  counterSynced_ = true;
  counterWritten_ = UsedKwh;
  return counterTotal_;
}

// Once armed, the trip fires after its delay whatever happens to the load meanwhile; only the
// breaker disarms it.
void CottageElectricalMeter::isOverloaded() {
  if (TargetKw <= kOverloadLimit || ProtectedOverload) return;
  ProtectedOverload = true;
  OverloadDelayTime = drawRange(*this, kShortestTripDelay, kLongestTripDelay);
  schedule<&Meter::Overloaded>(OverloadDelayTime);
}

void CottageElectricalMeter::UpdateSound() {
  if (TargetKw > 0) {
    enableSource(Idle, true);
    UpdateTransforms();
  } else {
    enableSource(Idle, false);
  }
}

// Each drum creeps on as the one below it turns, so a drum shows its digit plus the share the
// lower drums have run.
void CottageElectricalMeter::UpdateTransforms() {
  const double u = counterReading();
  const double angle0 = std::fmod(u, 1.0);
  const double angle1 = std::fmod(u, 10.0) - angle0;
  const double angle2 = std::fmod(u, 100.0) / 10.0 - angle1 / 10.0;
  const double angle3 = std::fmod(u, 1000.0) / 100.0 - angle2 / 10.0;
  const double angle4 = std::fmod(u, 10000.0) / 1000.0 - angle3 / 10.0;
  Angle0 = static_cast<float>(angle0);
  Angle1 = static_cast<float>(angle1);
  Angle2 = static_cast<float>(angle2);
  Angle3 = static_cast<float>(angle3);
  Angle4 = static_cast<float>(angle4);
  PointerAngle = 1800 * Angle0;
  DiskAngle = -3600 * Angle0;
  setRotation(Kw0, {0, 0, -360 * Angle0});
  setRotation(Kw1, {0, 0, -36 * Angle1});
  setRotation(Kw2, {0, 0, -36 * Angle2});
  setRotation(Kw3, {0, 0, -36 * Angle3});
  setRotation(Kw4, {0, 0, -36 * Angle4});
  setRotation(RPM_Pointer, {PointerAngle, 0, 0});
  setRotation(Disk, {0, DiskAngle, 0});
}

void CottageElectricalMeter::CircruitBreaker() {
  ProtectedOverload = false;
  MainIsOn = !MainIsOn;
  enableSource(Idle, false);
  cancelScheduled();
  setEnabled(MainIsOn);
  playOneShot(breaker, MainIsOn ? On : Off);
  turn(Breaker, {0, MainIsOn ? kBreakerTurn : -kBreakerTurn, 0});
  if (Cottage) lightCottage(MainIsOn);
  if (Garage) lightGarage(MainIsOn);
}

// The switch remembers its position whatever the breaker does; the lamp follows only while the
// breaker is on.
void CottageElectricalMeter::Light1Enabler() {
  Cottage = !Cottage;
  playOneShot(switch1, Cottage ? On : Off);
  turn(Switch1, {Cottage ? -kSwitchTurn : kSwitchTurn, 0, 0});
  if (MainIsOn) lightCottage(Cottage);
}

void CottageElectricalMeter::Light2Enabler() {
  Garage = !Garage;
  playOneShot(switch2, Garage ? On : Off);
  turn(Switch2, {Garage ? -kSwitchTurn : kSwitchTurn, 0, 0});
  if (MainIsOn) lightGarage(Garage);
}

// The trip leaves the switches where they are and keeps the trip flag set until the breaker
// is thrown again.
void CottageElectricalMeter::Overloaded() {
  playOneShot(breaker, Overload);
  turn(Breaker, {0, -kBreakerTurn, 0});
  setEnabled(false);
  MainIsOn = false;
  enableSource(Idle, false);
  TargetKw = 0;
  if (Cottage) setLamp(CottageLight, Light1, false);
  if (Garage) {
    setLamp(GarageLight, Light2, false);
    if (Light3) Light3->setEnabled(false);
  }
}

void CottageElectricalMeter::lightCottage(bool lit) {
  setLamp(CottageLight, Light1, lit);
  TargetKw += lit ? kCottageLoad : -kCottageLoad;
}

void CottageElectricalMeter::lightGarage(bool lit) {
  setLamp(GarageLight, Light2, lit);
  if (Light3) Light3->setEnabled(lit);
  TargetKw += lit ? kGarageLoad : -kGarageLoad;
}

}  // namespace glowplug
