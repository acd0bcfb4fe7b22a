// The taxi's diesel: the ignition key and its three delayed starts, and the stages of the
// physics step that keep the engine alive or stop it: the glow plug, the engine speed, heating
// and cooling, and the oil, brake fluid and fuel the car uses up. Operations and stages of
// MarcedesPowertrain; onPhysicsStep (marcedes_powertrain.cpp) calls the stages in its order.
#include <algorithm>

#include "car/marcedes_powertrain.h"
#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

// Key positions.
constexpr int kKeyOut = 0;
constexpr int kKeyIn = 1;
constexpr int kIgnitionOn = 2;
constexpr int kCranking = 3;

// How long the starter cranks before the engine catches, and the rpm it catches with above idle.
constexpr double kPumpingCrankSeconds = 28;  // the dry tank's fuel has to be pumped through
constexpr double kSlowCrankSeconds = 7;      // a cold engine
constexpr double kFastCrankSeconds = 0.5;    // a warm one
constexpr float kPumpingBoostRPM = 3000;
constexpr float kSlowBoostRPM = 1550;
constexpr float kFastBoostRPM = 1000;

// Temperatures (°C) the engine's rules turn on.
constexpr float kWarmEnough = 20;       // idles by itself and starts quickly
constexpr float kGlowPlugStops = 25;    // the plug heats up to here
constexpr float kThermostatOpens = 86;  // cooling works, and loses coolant
constexpr float kBoiling = 100;         // coolant and oil go twice as fast, steam shows
constexpr float kOverheated = 120;      // the engine stops and is damaged for good
constexpr float kStoppedCoolingDivisor = 30;

// Km/h per (rpm × metre of wheel diameter): the wheel speed in rpm is speed / this / diameter.
constexpr float kKmhPerRpmDiameter = 0.1885f;

// The running engine's heating divides by the coolant level. The level drains past 0 in real
// play (it keeps draining while hot, even with the engine off), so it is floored here: a dry
// engine heats a hundred times faster per unit of coolant and overheats within seconds instead
// of reaching an infinite or negative temperature.
constexpr float kDryCoolantLevel = 0.01f;

// Running with the oil empty for this long, in total, destroys the engine.
constexpr float kNoOilSecondsToDestroy = 60;

// Oil pressure builds only a little under idle, and only with more than this much oil.
constexpr float kOilPressureBelowIdleRPM = 30;
constexpr float kOilPressureMinLevel = 1;

// Hard braking at speed wears the brake fluid.
constexpr float kBrakeWearSpeed = 50;
constexpr float kBrakeWearPedal = 0.125f;

}  // namespace

// The key -------------------------------------------------------------------------------------

void MarcedesPowertrain::Up() {
  if (IgnitionKey > kIgnitionOn || ProtectedStarter) return;
  ++IgnitionKey;
  playDashboard(KeySound);
  if (IgnitionKey == kKeyIn) {
    setActive(CarKey, true);
  } else if (IgnitionKey == kIgnitionOn) {
    turnKeyModel(1);
    isPowered = true;
    SteeringWheelLock = false;
  } else if (IgnitionKey == kCranking) {
    requestStart();
  }
}

// A key turned to the start position cranks only a stopped engine in park or neutral; otherwise
// it springs back to the ignition position without moving the model.
void MarcedesPowertrain::requestStart() {
  // At exactly MinRPM the engine has not stalled yet (it stalls only below), so it counts here.
  const bool engineTurning = CurrentRPM >= MinRPM;
  if (engineTurning || !parkOrNeutral()) {
    IgnitionKey = kIgnitionOn;
    return;
  }
  turnKeyModel(1);
  isPowered = false;
  ProtectedStarter = true;
  enableSource(StarterSource, true);
  scheduleStart();
  if (isBrokenEngine && EngineSource) EngineSource->clip = BrokenEngine;
}

void MarcedesPowertrain::scheduleStart() {
  if (FuelOut) {
    schedule<&MarcedesPowertrain::PumpingStart>(kPumpingCrankSeconds);
  } else if (CurrentTemperature < kWarmEnough) {
    schedule<&MarcedesPowertrain::SlowStart>(kSlowCrankSeconds);
  } else {
    schedule<&MarcedesPowertrain::FastStart>(kFastCrankSeconds);
  }
}

void MarcedesPowertrain::Down() {
  if (IgnitionKey <= kKeyOut) return;
  --IgnitionKey;
  playDashboard(KeySound);
  if (IgnitionKey == kKeyOut) {
    setActive(CarKey, false);
  } else if (IgnitionKey == kKeyIn) {
    // A running engine runs down and stalls by itself once the ignition is off.
    turnKeyModel(-1);
    isPowered = false;
    SteeringWheelLock = true;
  } else {
    abortStart();
  }
}

// Back from the start position while cranking: the pending start is dropped and the starter
// stops; the ignition stays on.
void MarcedesPowertrain::abortStart() {
  cancelScheduled();
  isPowered = true;
  ProtectedStarter = false;
  enableSource(StarterSource, false);
  turnKeyModel(-1);
}

void MarcedesPowertrain::turnKeyModel(float direction) {
  if (CarKey) CarKey->rotate(VectorOfCarKey * direction);
}

// The delayed starts --------------------------------------------------------------------------

void MarcedesPowertrain::PumpingStart() {
  FuelOut = false;
  completeStart(kPumpingBoostRPM);
}

void MarcedesPowertrain::SlowStart() {
  completeStart(kSlowBoostRPM);
}

void MarcedesPowertrain::FastStart() {
  completeStart(kFastBoostRPM);
}

// The start does not check fuel, heat or damage: the next engine-speed stage stalls an engine
// that cannot run.
void MarcedesPowertrain::completeStart(float startBoostRPM) {
  isPowered = true;
  enableSource(StarterSource, false);
  enableSource(EngineSource, true);
  enableSource(ExhaustSource, true);
  ProtectedStarter = false;
  setActive(Smoke, true);
  IgnitionKey = kIgnitionOn;
  CurrentRPM = IdleRPM + startBoostRPM;
  turnKeyModel(-1);  // the key springs back to the ignition position
}

// Stage 3: glow plug --------------------------------------------------------------------------

// The plug heats a stopped engine with the ignition on up to 25 °C. Its lamp lights while the
// engine is below 20 °C and stays lit until the heating stops, so heating that begins between
// 20 and 25 °C leaves an unlit lamp unlit.
void MarcedesPowertrain::glowPlug(float dt) {
  const bool heating = isPowered && CurrentTemperature < kGlowPlugStops && CurrentRPM < MinRPM;
  if (!heating) {
    setGlow(IndicatorHeaterPlug, false);
    return;
  }
  CurrentTemperature += dt * HeaterPlugTime;
  if (CurrentTemperature < kWarmEnough) setGlow(IndicatorHeaterPlug, true);
}

// Stage 4: engine speed -----------------------------------------------------------------------

// Free revving, lock-up to the wheels and idle-up change the engine speed in that order; then
// the engine either stalls or, unless the wheels hold it, loses DividerRPM per second. A warm
// engine so settles near IdleRPM and a cold one runs down unless the accelerator holds it.
void MarcedesPowertrain::engineSpeed(float dt) {
  float rpm = CurrentRPM;
  if (isPowered && rpm > MinRPM) {
    if (rpm <= MaxRPM && (CurrentSpeed < 1 || parkOrNeutral())) rpm += dt * ForwardAxis * MaxRPM;
    if (CurrentSpeed > FirstGearSpeed && Gears != kNeutral && canFollowWheels()) {
      const float wheelRpm = CurrentSpeed / kKmhPerRpmDiameter / (2 * WheelFL->radius);
      rpm = FinalGearRatio * wheelRpm * gearRatio(CurrentGear);
    }
    if (rpm < IdleRPM && CurrentTemperature >= kWarmEnough &&
        (CurrentSpeed < FirstGearSpeed || parkOrNeutral())) {
      rpm += dt * MultiplierRPM;
    }
  }
  if (rpm < MinRPM || FuelTankCapacity <= 0 || isOverHeated || isFullBroken) {
    stall();
    return;
  }
  const bool heldByWheels = CurrentSpeed >= FirstGearSpeed && !parkOrNeutral() && isPowered;
  CurrentRPM = heldByWheels ? rpm : rpm - dt * DividerRPM;
}

// The engine speed is worked out from the front-left wheel's turning; without that wheel, or
// with a radius that is not above 0, the engine keeps the speed it has instead of dividing by it.
bool MarcedesPowertrain::canFollowWheels() const {
  return WheelFL && WheelFL->radius > 0;
}

// Silent apart from the sounds stopping; only the key starts the engine again.
void MarcedesPowertrain::stall() {
  CurrentRPM = 0;
  enableSource(EngineSource, false);
  enableSource(ExhaustSource, false);
  enableSource(GearBoxWhining, false);
  setActive(Smoke, false);
}

// Stage 6: heating and cooling ----------------------------------------------------------------

void MarcedesPowertrain::engineHeating(float dt) {
  warmUpOrCoolDown(dt);
  if (CurrentTemperature > kThermostatOpens) {
    coolThroughRadiator(dt);
  } else {
    isOverHeated = false;
  }
  if (CurrentTemperature > kOverheated) {
    isOverHeated = true;
    isBrokenEngine = true;
  }
}

// A running engine heats with its speed, faster with less coolant; a stopped one cools slowly.
void MarcedesPowertrain::warmUpOrCoolDown(float dt) {
  if (CurrentRPM > MinRPM) {
    const float coolant = std::max(CoolantCapacity, kDryCoolantLevel);
    CurrentTemperature += dt * CurrentRPM / EngineTemperatureMultiplier / coolant;
  } else if (CurrentRPM < MinRPM && CurrentTemperature > 0) {
    CurrentTemperature -= dt * EngineTemperatureDivider / kStoppedCoolingDivisor;
  }
}

// Above the thermostat the radiator takes heat in proportion to the coolant left (none once it
// is dry) and loses coolant, twice as fast and steaming once it boils.
void MarcedesPowertrain::coolThroughRadiator(float dt) {
  CurrentTemperature -= dt / EngineTemperatureDivider * std::max(CoolantCapacity, 0.0f);
  if (CoolantCapacity <= 0) return;
  const bool boiling = CurrentTemperature >= kBoiling;
  CoolantCapacity -= (boiling ? 2 : 1) * dt * CoolantDivider;
  setActive(EngineSteam, boiling);
}

// Stage 7: oil use and oil pressure -----------------------------------------------------------

void MarcedesPowertrain::oilUse(float dt) {
  if (CurrentRPM > MinRPM) burnOil(dt);
  buildOilPressure(dt);
}

// The engine burns oil with its speed, twice as much when boiling. Once the oil is gone it runs
// dry, and a minute of that in total destroys it.
void MarcedesPowertrain::burnOil(float dt) {
  if (OilCapacity > 0) {
    const float boilingFactor = CurrentTemperature >= kBoiling ? 2 : 1;
    OilCapacity -= boilingFactor * dt * CurrentRPM / OilDivider;
  }
  if (OilCapacity > 0) return;
  OilCapacity = 0;
  if (NoOilTime < kNoOilSecondsToDestroy) {
    NoOilTime += dt;
  } else {
    isFullBroken = true;
    playDashboard(BrokenPiston);
  }
}

// The gauge's pressure rises and falls at 1 per second, so it may end a step just past 1 or 0.
void MarcedesPowertrain::buildOilPressure(float dt) {
  const bool pumping =
      OilCapacity > kOilPressureMinLevel && CurrentRPM > IdleRPM - kOilPressureBelowIdleRPM;
  if (pumping && OilPressure < 1) {
    OilPressure += dt;
  } else if (OilPressure > 0) {
    OilPressure -= dt;
  }
}

// Stage 8: brake fluid ------------------------------------------------------------------------

// The foot brake's torque follows this level, so hard braking at speed weakens the brakes.
void MarcedesPowertrain::brakeFluidUse(float dt) {
  if (CurrentSpeed > kBrakeWearSpeed && BrakeAxis > kBrakeWearPedal && BrakeFluidCapacity > 0) {
    BrakeFluidCapacity -= dt * BrakeFluidDivider;
  }
}

// Stage 9: fuel -------------------------------------------------------------------------------

// A dry tank stalls the engine at the next engine-speed stage and asks for the pumping start.
void MarcedesPowertrain::fuelUse(float dt) {
  if (!isPowered) return;
  FuelTankCapacity -= dt * CurrentRPM / FuelConsumption;
  if (FuelTankCapacity <= 0) {
    FuelTankCapacity = 0;
    FuelOut = true;
  }
}

}  // namespace glowplug
