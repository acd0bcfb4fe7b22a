// What the driver sees and hears of the taxi's engine: the looped engine, exhaust and gearbox
// sounds, the odometer, the dashboard's warning lamps and needles, the clicks and clunks of the
// controls, and the rocking engine block and turning fan under the bonnet. Stages of
// MarcedesPowertrain's physics step; onPhysicsStep (marcedes_powertrain.cpp) calls them in its
// order.
#include <cmath>
#include <cstdio>
#include <string>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "car/model_parts.h"
#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"

namespace glowplug {

namespace {

// Reverse whines up to this speed (km/h), and 0.2 higher at the top than the forward gears.
constexpr float kReverseWhineFullSpeed = 26;
constexpr float kReverseWhineExtraPitch = 0.2f;

// The odometer runs three times faster than the car, and its display starts with a fixed "3".
constexpr float kOdometerMinSpeed = 10;
constexpr double kOdometerRate = 3;
constexpr const char* kOdometerPrefix = "3";

// Warning lamps.
constexpr float kHotEngineLamp = 93;        // °C
constexpr float kFuelReserveLamp = 8;       // litres
constexpr float kChargeLampBelowIdle = 30;  // rpm under idle at which the alternator stops

// Needle scales. Every needle but the tachometer sits tilted by 16 degrees about its own x axis;
// all turn about their own z axis, the negative way except the oil needle.
constexpr float kNeedleTilt = 16;
constexpr float kTemperatureScaleFrom = 20;  // °C
constexpr float kTemperatureScaleSpan = 120;
constexpr float kTemperatureScaleDegrees = -103;
constexpr float kOilScaleDegrees = 82;  // at pressure 1
constexpr float kFuelScaleLitres = 65;
constexpr float kFuelScaleDegrees = -103;
constexpr float kSpeedScaleFrom = 20;  // km/h
constexpr float kSpeedScaleSpan = 200;
constexpr float kSpeedScaleDegrees = -286;
constexpr float kTachometerDegrees = -118;  // at MaxRPM

// Under the bonnet: the fan turns twice a second whatever the engine speed.
constexpr float kFanDegreesPerSecond = 720;

void setPitchAndVolume(AudioSource* source, float pitch, float volume) {
  if (!source) return;
  source->pitch = pitch;
  source->volume = volume;
}

// A dashboard needle, tilted towards the driver and turned to `angle` degrees.
void setNeedle(SceneObject* needle, float angle) {
  setLocalAngles(needle, {kNeedleTilt, 0, angle});
}

// The whole number, with no leading zeros and no sign on zero.
std::string wholeNumberText(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);
  return buffer;
}

}  // namespace

// Stage 5: engine sounds ----------------------------------------------------------------------

// Only a running engine is heard; the stall has already switched the sources off.
void MarcedesPowertrain::engineSounds() {
  if (CurrentRPM <= MinRPM) return;
  const float f = CurrentRPM / MaxRPM;
  // The engine's loudness follows the throttle, its pitch the engine speed.
  setPitchAndVolume(EngineSource, EngineMinPitch + (EngineMaxPitch - EngineMinPitch) * f,
                    EngineMinVol + ForwardAxis * (EngineMaxVol - EngineMinVol));
  setPitchAndVolume(ExhaustSource, ExhaustMinPitch + (ExhaustMaxPitch - ExhaustMinPitch) * f,
                    ExhaustMinVol + (ExhaustMaxVol - ExhaustMinVol) * f);
  if (Gears == kReverse) {
    reverseWhine();
  } else if (Gears >= kDrive) {
    forwardWhine(f);
  }
  // Heard only under throttle while the car moves in a driving position.
  enableSource(GearBoxWhining,
               inDrivingPosition() && ForwardAxis > 0 && CurrentSpeed > FirstGearSpeed);
}

bool MarcedesPowertrain::inDrivingPosition() const {
  return Gears == kReverse || Gears == kDrive || Gears == kDriveLateShifts || Gears == kFirstHeld;
}

// Reverse whines with road speed.
void MarcedesPowertrain::reverseWhine() {
  const float topPitch = WhiningMaxPitch + kReverseWhineExtraPitch;
  if (CurrentSpeed >= kReverseWhineFullSpeed) {
    setPitchAndVolume(GearBoxWhining, topPitch, WhiningMaxVol);
    return;
  }
  const float s = CurrentSpeed / kReverseWhineFullSpeed;
  setPitchAndVolume(GearBoxWhining, WhiningMinPitch + s * (topPitch - WhiningMinPitch),
                    WhiningMinVol + (WhiningMaxVol - WhiningMinVol) * s);
}

// The forward positions whine with engine speed, `f` being the share of MaxRPM.
void MarcedesPowertrain::forwardWhine(float f) {
  if (CurrentRPM >= MaxRPM) {
    setPitchAndVolume(GearBoxWhining, WhiningMaxPitch, WhiningMaxVol);
    return;
  }
  setPitchAndVolume(GearBoxWhining, WhiningMinPitch + f * (WhiningMaxPitch - WhiningMinPitch),
                    WhiningMinVol + (WhiningMaxVol - WhiningMinVol) * f);
}

// Stage 12: odometer, lamps and needles -------------------------------------------------------

void MarcedesPowertrain::gauges(float dt) {
  odometer(dt);
  warningLamps();
  needles();
}

// The reading is kept in double so it keeps counting the step's few metres at any mileage.
void MarcedesPowertrain::odometer(float dt) {
  if (CurrentSpeed <= kOdometerMinSpeed) return;
  TraveledDistance += static_cast<double>(CurrentSpeed) * dt / 60 / 60 * kOdometerRate;
  showOdometer();
}

void MarcedesPowertrain::showOdometer() {
  if (Odometer) {
    Odometer->setText(kOdometerPrefix + wholeNumberText(mathf::roundHalfEven(TraveledDistance)));
  }
}

void MarcedesPowertrain::warningLamps() {
  setGlow(IndicatorHandbrake, isPowered && isHandbrake);
  setGlow(IndicatorTemperature, isPowered && CurrentTemperature > kHotEngineLamp);
  // Lit with the ignition on and the engine stopped: the alternator does not charge.
  setGlow(IndicatorBattery, isPowered && CurrentRPM < IdleRPM - kChargeLampBelowIdle);
  setGlow(IndicatorFuel, isPowered && FuelTankCapacity < kFuelReserveLamp);
}

void MarcedesPowertrain::needles() {
  const bool hotEnoughToShow = isPowered && CurrentTemperature > kTemperatureScaleFrom;
  setNeedle(PointerTemperature, hotEnoughToShow
                                    ? (CurrentTemperature - kTemperatureScaleFrom) /
                                          kTemperatureScaleSpan * kTemperatureScaleDegrees
                                    : 0);
  setNeedle(PointerOil, OilPressure * kOilScaleDegrees);
  setNeedle(PointerFuel, isPowered ? FuelTankCapacity / kFuelScaleLitres * kFuelScaleDegrees : 0);
  // The speedometer rests below 20 km/h and reads nothing in reverse.
  const bool speedShown = CurrentSpeed > kSpeedScaleFrom && Gears != kReverse;
  setNeedle(
      PointerSpeed,
      speedShown ? (CurrentSpeed - kSpeedScaleFrom) / kSpeedScaleSpan * kSpeedScaleDegrees : 0);
  // After a stall the tachometer stays where it was until the engine runs again.
  if (CurrentRPM > MinRPM) {
    setLocalAngles(PointerTachometer, {0, 0, CurrentRPM / MaxRPM * kTachometerDegrees});
  }
}

// Stage 13: engine animation ------------------------------------------------------------------

// The engine is seen working only from outside the car: in the car's zone the block stands
// still and the fan keeps its angle.
void MarcedesPowertrain::engineAnimation(float dt) {
  const bool playerNear = CarParenterScript && CarParenterScript->IsInZone;
  if (CurrentRPM <= MinRPM || playerNear) {
    setLocalAngles(EngineBlock, {0, 0, 0});
    return;
  }
  EngineFanRotate += dt * kFanDegreesPerSecond;
  setLocalAngles(EngineFan, {0, 0, EngineFanRotate});
  // One rise and fall every 2 units; the phase is taken in double so the rocking stays smooth
  // however long the game has run.
  const double rockingTime = engine().time().time * EngineBlockTime;
  const auto phase = static_cast<float>(std::fmod(rockingTime, 2.0));
  EngineBlockRotateValue = EngineBlockRotate * mathf::pingPong(phase, 1);
  setLocalAngles(EngineBlock, {0, 0, EngineBlockRotateValue});
}

// The controls' sounds ------------------------------------------------------------------------

void MarcedesPowertrain::playDashboard(AudioClip* clip) {
  playOneShot(DashboardSource, clip);
}

}  // namespace glowplug
