// The taxi's drive: the wheel models, the automatic gearbox and its drive torque, the speed the
// body makes, and the motor and brake torques on the wheels. Stages of MarcedesPowertrain's
// physics step; onPhysicsStep (marcedes_powertrain.cpp) calls them in its order.
#include "car/marcedes_powertrain.h"
#include "core/units.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

// Gears 1 (reverse): below this speed the engine drives backwards; at it and above, forwards.
constexpr float kReverseSpeedLimit = 26;
constexpr float kReverseLockUpSpeed = 2;
constexpr float kDriveLockUpSpeed = 4.5f;
// Position 5: first gear held, with the torque reversed at this speed (a damaged engine sooner).
constexpr float kFirstHeldSpeedLimit = 35;
constexpr float kFirstHeldSpeedLimitBroken = 30;
// A damaged engine's share of the drive torque.
constexpr float kBrokenTorqueShare = 0.8f;
// Shift points of drive and of drive with late shifts, rpm.
constexpr float kDriveUpshift = 2300;
constexpr float kDriveDownshift = 1000;
constexpr float kLateUpshift = 4600;
constexpr float kLateDownshift = 2300;
constexpr int kTopForwardGear = 3;

void copyPose(const WheelCollider* wheel, SceneObject* model) {
  if (wheel && model) wheel->placeModel(*model);
}

}  // namespace

// Stage 2: wheel visuals ----------------------------------------------------------------------

// With the handbrake on the wheel models stay where they were.
void MarcedesPowertrain::wheelVisuals() {
  if (isHandbrake) return;
  copyPose(WheelFL, WheelFL_mesh);
  copyPose(WheelFR, WheelFR_mesh);
  copyPose(WheelRL, WheelRL_mesh);
  copyPose(WheelRR, WheelRR_mesh);
}

// Stage 10: gearbox and drive torque ----------------------------------------------------------

// The drive torque depends on the accelerator, the gear's torque factor and the damage only,
// never on engine speed.
void MarcedesPowertrain::gearbox() {
  if (CurrentRPM <= MinRPM || !isPowered || Parking) {
    setRearMotorTorque(0);
    return;
  }
  // Neutral keeps the torque the last selector move left, which is 0.
  if (Gears == kNeutral) return;
  if (Gears == kReverse && CurrentSpeed < kReverseSpeedLimit) {
    setRearMotorTorque(driveTorque(-EngineTorque));
    FirstGearSpeed = kReverseLockUpSpeed;
    CurrentGear = kReverseGearIndex;
  } else {
    // Also reverse at speed: the forward torque works against the motion and caps it.
    setRearMotorTorque(driveTorque(EngineTorque));
  }
  if (Gears == kDrive) driveWithShifts(kDriveUpshift, kDriveDownshift);
  if (Gears == kDriveLateShifts) driveWithShifts(kLateUpshift, kLateDownshift);
  if (Gears == kFirstHeld) driveTorqueForFirstHeld();
}

// The thresholds never overlap, so a step shifts at most once.
void MarcedesPowertrain::driveWithShifts(float upAbove, float downBelow) {
  setRearMotorTorque(
      driveTorque(isBrokenEngine ? EngineTorque * kBrokenTorqueShare : EngineTorque));
  FirstGearSpeed = kDriveLockUpSpeed;
  if (CurrentRPM > upAbove && CurrentGear <= kTopForwardGear - 1) {
    ++CurrentGear;
  } else if (CurrentRPM < downBelow && CurrentGear >= 1) {
    --CurrentGear;
  }
}

// The torque turns against the motion at the position's speed limit, which caps the speed.
void MarcedesPowertrain::driveTorqueForFirstHeld() {
  FirstGearSpeed = kDriveLockUpSpeed;
  CurrentGear = 0;
  const float limit = isBrokenEngine ? kFirstHeldSpeedLimitBroken : kFirstHeldSpeedLimit;
  const float pulling = isBrokenEngine ? EngineTorque * kBrokenTorqueShare : EngineTorque;
  setRearMotorTorque(driveTorque(CurrentSpeed < limit ? pulling : -EngineTorque));
}

float MarcedesPowertrain::driveTorque(float x) const {
  return ForwardAxis * torqueFactor(CurrentGear) * x;
}

// A gear index outside the five configured entries (reported at start) counts as 0.
float MarcedesPowertrain::gearRatio(int gear) const {
  const auto i = static_cast<size_t>(gear);
  return gear >= 0 && i < GearRatios.size() ? GearRatios[i] : 0.0f;
}

float MarcedesPowertrain::torqueFactor(int gear) const {
  const auto i = static_cast<size_t>(gear);
  return gear >= 0 && i < TorqueSpeeds.size() ? TorqueSpeeds[i] : 0.0f;
}

// Stage 11: speed -----------------------------------------------------------------------------

void MarcedesPowertrain::speed() {
  if (CarBody) CurrentSpeed = kmhFromMetresPerSecond(CarBody->velocity().length());
}

// The wheels' torques -------------------------------------------------------------------------

void MarcedesPowertrain::setRearMotorTorque(float torque) {
  if (WheelRL) WheelRL->motorTorque = torque;
  if (WheelRR) WheelRR->motorTorque = torque;
}

void MarcedesPowertrain::setRearBrakeTorque(float torque) {
  if (WheelRL) WheelRL->brakeTorque = torque;
  if (WheelRR) WheelRR->brakeTorque = torque;
}

void MarcedesPowertrain::setFrontBrakeTorque(float torque) {
  if (WheelFL) WheelFL->brakeTorque = torque;
  if (WheelFR) WheelFR->brakeTorque = torque;
}

}  // namespace glowplug
