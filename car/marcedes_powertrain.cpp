// The taxi's powertrain step and the driver's controls: the thirteen stages of the physics step
// in their order, the driver input that comes first, and the gear selector and the handbrake.
// The stages read on in marcedes_powertrain_engine.cpp (key, starts, engine speed, heat and
// fluids), marcedes_powertrain_drive.cpp (wheels, gearbox, torque and brakes) and
// marcedes_powertrain_dashboard.cpp (sounds, gauges, lamps, needles and the engine's motion).
#include "car/marcedes_powertrain.h"

#include <string>

#include "car/car_parenter.h"
#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"

namespace glowplug {

namespace {

// The handbrake and the park lock hold their wheels ten times as hard as the base brake torque.
constexpr float kHoldingBrakeFactor = 10;
// The foot brake's torque per unit of brake fluid and pedal.
constexpr float kFootBrakeFactor = 3;
// Seconds a full steering input takes from the centre to one side.
constexpr float kSteeringSweepTime = 0.8f;
// Inside this band a centring wheel snaps to straight ahead.
constexpr float kSteeringSnap = 0.06f;
// The steering wheel's tilt towards the driver, and its turn at full lock (1.5 turns).
constexpr float kSteeringWheelTilt = 16;
constexpr float kSteeringWheelLockDegrees = 540;
constexpr size_t kGearCount = 5;

}  // namespace

void MarcedesPowertrain::reflect(Reflector<MarcedesPowertrain>& r) {
  using P = MarcedesPowertrain;
  r.hidden("ProtectedStarter", &P::ProtectedStarter)
      .hidden("SteeringWheelLock", &P::SteeringWheelLock)
      .hidden("isHandbrake", &P::isHandbrake)
      .hidden("Parking", &P::Parking)
      .hidden("FuelOut", &P::FuelOut)
      .hidden("isOverHeated", &P::isOverHeated)
      .hidden("isBrokenEngine", &P::isBrokenEngine)
      .hidden("isFullBroken", &P::isFullBroken)
      .hidden("IgnitionKey", &P::IgnitionKey)
      .hidden("CurrentGear", &P::CurrentGear)
      .field("Gears", &P::Gears)
      .hidden("BrakeAxis", &P::BrakeAxis)
      .hidden("ForwardAxis", &P::ForwardAxis)
      .hidden("FirstGearSpeed", &P::FirstGearSpeed)
      .hidden("NoOilTime", &P::NoOilTime)
      .hidden("EngineBlockRotateValue", &P::EngineBlockRotateValue)
      .hidden("EngineFanRotate", &P::EngineFanRotate)
      .field("isPowered", &P::isPowered)
      .hidden("CurrentSpeed", &P::CurrentSpeed)
      .field("TraveledDistance", &P::TraveledDistance)
      .field("CurrentRPM", &P::CurrentRPM)
      .field("IdleRPM", &P::IdleRPM)
      .field("MinRPM", &P::MinRPM)
      .field("MaxRPM", &P::MaxRPM)
      .field("MultiplierRPM", &P::MultiplierRPM)
      .field("DividerRPM", &P::DividerRPM)
      .field("ClutchRPM_Zone", &P::ClutchRPM_Zone)
      .field("CurrentTemperature", &P::CurrentTemperature)
      .field("EngineTemperatureMultiplier", &P::EngineTemperatureMultiplier)
      .field("EngineTemperatureDivider", &P::EngineTemperatureDivider)
      .field("HeaterPlugTime", &P::HeaterPlugTime)
      .field("CoolantCapacity", &P::CoolantCapacity)
      .field("CoolantDivider", &P::CoolantDivider)
      .field("OilCapacity", &P::OilCapacity)
      .field("OilDivider", &P::OilDivider)
      .hidden("OilPressure", &P::OilPressure)
      .field("BrakeFluidCapacity", &P::BrakeFluidCapacity)
      .field("BrakeFluidDivider", &P::BrakeFluidDivider)
      .field("FuelTankCapacity", &P::FuelTankCapacity)
      .field("FuelConsumption", &P::FuelConsumption)
      .field("EngineTorque", &P::EngineTorque)
      .field("BrakeTorque", &P::BrakeTorque)
      .hidden("SteeringAxis", &P::SteeringAxis)
      .field("SteerAngle", &P::SteerAngle)
      .field("EngineMinPitch", &P::EngineMinPitch)
      .field("EngineMaxPitch", &P::EngineMaxPitch)
      .field("EngineMaxVol", &P::EngineMaxVol)
      .field("EngineMinVol", &P::EngineMinVol)
      .field("ExhaustMinPitch", &P::ExhaustMinPitch)
      .field("ExhaustMaxPitch", &P::ExhaustMaxPitch)
      .field("ExhaustMinVol", &P::ExhaustMinVol)
      .field("ExhaustMaxVol", &P::ExhaustMaxVol)
      .field("WhiningMinPitch", &P::WhiningMinPitch)
      .field("WhiningMaxPitch", &P::WhiningMaxPitch)
      .field("WhiningMinVol", &P::WhiningMinVol)
      .field("WhiningMaxVol", &P::WhiningMaxVol)
      .field("FinalGearRatio", &P::FinalGearRatio)
      .field("EngineBlockRotate", &P::EngineBlockRotate)
      .field("EngineBlockTime", &P::EngineBlockTime)
      .field("GearRatios", &P::GearRatios)
      .field("TorqueSpeeds", &P::TorqueSpeeds)
      .field("CarParenterScript", &P::CarParenterScript)
      .required("nobody can drive the car")
      .field("AirfieldSetupScript", &P::AirfieldSetupScript)
      .field("VectorOfCarKey", &P::VectorOfCarKey)
      .field("VectorOfHandbrake", &P::VectorOfHandbrake)
      .field("VectorOfBrake", &P::VectorOfBrake)
      .field("VectorIdleOfBrake", &P::VectorIdleOfBrake)
      .field("VectorOfAccelerator", &P::VectorOfAccelerator)
      .field("VectorOfHandbrakeHandle", &P::VectorOfHandbrakeHandle)
      .field("VectorOfGearStick", &P::VectorOfGearStick)
      .field("PointerTemperature", &P::PointerTemperature)
      .field("PointerOil", &P::PointerOil)
      .field("PointerFuel", &P::PointerFuel)
      .field("PointerSpeed", &P::PointerSpeed)
      .field("PointerTachometer", &P::PointerTachometer)
      .field("HandbrakePedal", &P::HandbrakePedal)
      .field("BrakePedal", &P::BrakePedal)
      .field("AcceleratorPedal", &P::AcceleratorPedal)
      .field("HandbrakeHandle", &P::HandbrakeHandle)
      .field("GearStick", &P::GearStick)
      .field("SteeringWheel", &P::SteeringWheel)
      .field("WheelFL_mesh", &P::WheelFL_mesh)
      .field("WheelFR_mesh", &P::WheelFR_mesh)
      .field("WheelRL_mesh", &P::WheelRL_mesh)
      .field("WheelRR_mesh", &P::WheelRR_mesh)
      .field("CenterOfMass", &P::CenterOfMass)
      .field("EngineBlock", &P::EngineBlock)
      .field("EngineFan", &P::EngineFan)
      .field("CarKey", &P::CarKey)
      .field("EngineSteam", &P::EngineSteam)
      .field("Smoke", &P::Smoke)
      .field("Throttle_Pedal", &P::Throttle_Pedal)
      .field("Brake_Pedal", &P::Brake_Pedal)
      .field("Throttle_PedalAxis2", &P::Throttle_PedalAxis2)
      .field("Brake_PedalAxis2", &P::Brake_PedalAxis2)
      .field("CarBody", &P::CarBody)
      .required("the speed always reads 0")
      .field("WheelFL", &P::WheelFL)
      .required("the engine cannot follow the wheels")
      .field("WheelFR", &P::WheelFR)
      .field("WheelRL", &P::WheelRL)
      .required("a rear wheel is not driven")
      .field("WheelRR", &P::WheelRR)
      .required("a rear wheel is not driven")
      .field("IndicatorBattery", &P::IndicatorBattery)
      .field("IndicatorHandbrake", &P::IndicatorHandbrake)
      .field("IndicatorTemperature", &P::IndicatorTemperature)
      .field("IndicatorFuel", &P::IndicatorFuel)
      .field("IndicatorHeaterPlug", &P::IndicatorHeaterPlug)
      .field("Odometer", &P::Odometer)
      .field("KeySound", &P::KeySound)
      .field("HandbrakeOn", &P::HandbrakeOn)
      .field("GearShift", &P::GearShift)
      .field("BrokenEngine", &P::BrokenEngine)
      .field("BrokenPiston", &P::BrokenPiston)
      .field("DashboardSource", &P::DashboardSource)
      .field("StarterSource", &P::StarterSource)
      .field("EngineSource", &P::EngineSource)
      .field("ExhaustSource", &P::ExhaustSource)
      .field("GearBoxWhining", &P::GearBoxWhining);
  r.op<&P::ShiftUp>("ShiftUp")
      .op<&P::ShiftDown>("ShiftDown")
      .op<&P::TurnOnHandbrake>("TurnOnHandbrake")
      .op<&P::TurnOfHandbrake>("TurnOfHandbrake")
      .op<&P::Up>("Up")
      .op<&P::Down>("Down")
      .op<&P::PumpingStart>("PumpingStart")
      .op<&P::SlowStart>("SlowStart")
      .op<&P::FastStart>("FastStart");
}

// The car starts held: the handbrake on the rear wheels and the park lock on the front ones.
void MarcedesPowertrain::onStart() {
  if (GearRatios.size() != kGearCount || TorqueSpeeds.size() != kGearCount) {
    engine().log(object().path() + ": MarcedesPowertrain needs 5 GearRatios and 5 TorqueSpeeds " +
                 "(four forward gears, then reverse); has " + std::to_string(GearRatios.size()) +
                 " and " + std::to_string(TorqueSpeeds.size()));
  }
  reportBadWheelRadius();
  if (CarBody && CenterOfMass) CarBody->setCenterOfMass(CenterOfMass->localPosition());
  setRearBrakeTorque(isHandbrake ? BrakeTorque * kHoldingBrakeFactor : 0);
  setFrontBrakeTorque(Parking ? BrakeTorque * kHoldingBrakeFactor : 0);
  // The dashboard shows the car's mileage from the start, not only once it first moves.
  showOdometer();
}

void MarcedesPowertrain::reportBadWheelRadius() const {
  if (WheelFL && !canFollowWheels()) {
    engine().log(object().path() + "#MarcedesPowertrain: WheelFL has a radius of " +
                 std::to_string(WheelFL->radius) +
                 "; it must be above 0 m, so the engine cannot follow the wheels");
  }
}

// Each stage sees what the earlier ones wrote; the stages before the speed stage still see the
// previous step's CurrentSpeed.
void MarcedesPowertrain::onPhysicsStep() {
  const float dt = engine().time().dt();
  driverInput(dt);
  wheelVisuals();
  glowPlug(dt);
  engineSpeed(dt);
  engineSounds();
  engineHeating(dt);
  oilUse(dt);
  brakeFluidUse(dt);
  fuelUse(dt);
  gearbox();
  speed();
  gauges(dt);
  engineAnimation(dt);
}

// Stage 1: driver input -----------------------------------------------------------------------

void MarcedesPowertrain::driverInput(float dt) {
  if (!seated()) {
    releaseBrakesWhenUnseated();
    return;
  }
  if (!SteeringWheelLock) steer(dt);
  readPedals();
  footBrake();
  movePedals();
}

bool MarcedesPowertrain::seated() const {
  return CarParenterScript && CarParenterScript->IsSeated;
}

// Nobody on the pedals: the foot brake lets go, so a car left in neutral without the handbrake
// rolls away.
void MarcedesPowertrain::releaseBrakesWhenUnseated() {
  BrakeAxis = 0;
  ForwardAxis = 0;
  if (isHandbrake || Parking) return;
  setFrontBrakeTorque(0);
  setRearBrakeTorque(0);
}

void MarcedesPowertrain::steer(float dt) {
  if (arrowsLayout()) {
    steerByArrows(dt);
  } else {
    steerByTilt();
  }
  const float angle = SteerAngle * SteeringAxis;
  if (WheelFL) WheelFL->steerAngle = angle;
  if (WheelFR) WheelFR->steerAngle = angle;
  if (SteeringWheel) {
    SteeringWheel->setLocalEulerAngles(
        {kSteeringWheelTilt, 0, -kSteeringWheelLockDegrees * SteeringAxis});
  }
}

bool MarcedesPowertrain::arrowsLayout() const {
  return AirfieldSetupScript && AirfieldSetupScript->isArrows;
}

// The arrows sweep the wheel at a fixed rate and it centres by itself when they are let go. The
// two limit checks are not symmetric: to the right the value stops at the first step that
// reaches 1, to the left a step past -1 is taken back at once.
void MarcedesPowertrain::steerByArrows(float dt) {
  const float input = engine().input().axis("CarSteeringAxis");
  if (SteeringAxis < 1) SteeringAxis += input * dt / kSteeringSweepTime;
  if (SteeringAxis < -1) SteeringAxis += input * dt / -kSteeringSweepTime;
  if (input != 0) return;
  if (SteeringAxis > 0) SteeringAxis -= dt;
  if (SteeringAxis < 0) SteeringAxis += dt;
  if (SteeringAxis > -kSteeringSnap && SteeringAxis < kSteeringSnap) SteeringAxis = 0;
}

// Tilting steers in hundredths of a g, without a limit: past 1 g the wheels turn beyond
// SteerAngle.
void MarcedesPowertrain::steerByTilt() {
  const double hundredths = mathf::roundHalfEven(engine().input().acceleration.x * 100.0);
  SteeringAxis = static_cast<float>(hundredths) * 0.01f;
}

void MarcedesPowertrain::readPedals() {
  const bool arrows = arrowsLayout();
  ForwardAxis = sliderValue(arrows ? Throttle_PedalAxis2 : Throttle_Pedal);
  BrakeAxis = sliderValue(arrows ? Brake_PedalAxis2 : Brake_Pedal);
}

// The handbrake and the park lock own the brake torques while either is on; the pedal then
// changes nothing.
void MarcedesPowertrain::footBrake() {
  if (isHandbrake || Parking) return;
  const float torque = BrakeFluidCapacity * BrakeTorque * BrakeAxis * kFootBrakeFactor;
  setFrontBrakeTorque(torque);
  setRearBrakeTorque(torque);
}

void MarcedesPowertrain::movePedals() {
  if (AcceleratorPedal) AcceleratorPedal->setLocalEulerAngles(VectorOfAccelerator * ForwardAxis);
  if (BrakePedal)
    BrakePedal->setLocalPosition(BrakeAxis > 0.1f ? VectorOfBrake : VectorIdleOfBrake);
}

// The selector and the handbrake --------------------------------------------------------------

// At the top position the lever is silent and does not move.
void MarcedesPowertrain::ShiftUp() {
  if (Gears >= kFirstHeld) return;
  ++Gears;
  playDashboard(GearShift);
  if (GearStick) GearStick->rotate(VectorOfGearStick);
  if (Gears == kReverse) {
    Parking = false;
    setFrontBrakeTorque(0);
  }
  setRearMotorTorque(0);
}

void MarcedesPowertrain::ShiftDown() {
  if (Gears <= kPark) return;
  --Gears;
  playDashboard(GearShift);
  if (GearStick) GearStick->rotate(-VectorOfGearStick);
  if (Gears == kPark) {
    Parking = true;
    setFrontBrakeTorque(BrakeTorque * kHoldingBrakeFactor);
  }
  setRearMotorTorque(0);
}

void MarcedesPowertrain::TurnOnHandbrake() {
  if (isHandbrake) return;
  setRearBrakeTorque(BrakeTorque * kHoldingBrakeFactor);
  playDashboard(HandbrakeOn);
  if (HandbrakePedal) HandbrakePedal->translate(VectorOfHandbrake);
  if (HandbrakeHandle) HandbrakeHandle->translate(-VectorOfHandbrakeHandle);
  isHandbrake = true;
}

// The release clunks with the selector's sound.
void MarcedesPowertrain::TurnOfHandbrake() {
  if (!isHandbrake) return;
  setRearBrakeTorque(0);
  playDashboard(GearShift);
  if (HandbrakePedal) HandbrakePedal->translate(-VectorOfHandbrake);
  if (HandbrakeHandle) HandbrakeHandle->translate(VectorOfHandbrakeHandle);
  isHandbrake = false;
}

}  // namespace glowplug
