#include "traffic/traffic_ai.h"

#include <string>

#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

// Every drive and brake torque is three units per wheel.
constexpr float kTorquePerUnit = 3;
// Below this speed (km/h) the reverse torque that holds the car at its limit is left alone: the
// brakes hold a standing car, and reversing it would only rock it back and forth.
constexpr float kReverseFloor = 3;
constexpr float kMetresPerSecondToKmh = 3.6f;

void setMotor(WheelCollider* wheel, float torque) {
  if (wheel) wheel->motorTorque = torque;
}

void setBrake(WheelCollider* wheel, float torque) {
  if (wheel) wheel->brakeTorque = torque;
}

void copyPose(const WheelCollider* wheel, SceneObject* model) {
  if (wheel && model) wheel->placeModel(*model);
}

}  // namespace

void TrafficAI::reflect(Reflector<TrafficAI>& r) {
  using T = TrafficAI;
  r.hidden("isBraking", &T::isBraking)
      .hidden("isChase", &T::isChase)
      .hidden("WaypointLength", &T::WaypointLength)
      .hidden("ChasingPointLength", &T::ChasingPointLength)
      .hidden("CurrentSpeed", &T::CurrentSpeed)
      .hidden("SpeedLimit", &T::SpeedLimit)
      .hidden("ChaseDuration", &T::ChaseDuration)
      .hidden("LookWP", &T::LookWP);
  r.field("AWD", &T::AWD)
      .field("SBE", &T::SBE)
      .field("EngineTorque", &T::EngineTorque)
      .field("BrakeTorque", &T::BrakeTorque)
      .field("MaxSpeed", &T::MaxSpeed)
      .field("ChaseSpeed", &T::ChaseSpeed)
      .field("CruzeSpeed", &T::CruzeSpeed)
      .field("MinSpeed", &T::MinSpeed)
      .field("waypointsDist", &T::waypointsDist)
      .field("SteeringSpeed", &T::SteeringSpeed)
      .field("ExhaustMaxPitch", &T::ExhaustMaxPitch)
      .field("ExnaustMinPitch", &T::ExnaustMinPitch)
      .field("BrakingTime", &T::BrakingTime)
      .field("DurationOfChase", &T::DurationOfChase)
      .field("NameOfCar", &T::NameOfCar)
      .field("NameOfEnemy", &T::NameOfEnemy)
      .field("NameOfBrakePoint", &T::NameOfBrakePoint)
      .field("NameOfLowSpeed", &T::NameOfLowSpeed)
      .field("NameOfCruzeSpeed", &T::NameOfCruzeSpeed)
      .field("NameOfHighSpeed", &T::NameOfHighSpeed)
      .field("NameOfAWD", &T::NameOfAWD)
      .field("NameOfSWD", &T::NameOfSWD)
      .field("CenterOfMass", &T::CenterOfMass)
      .field("Waypoints", &T::Waypoints)
      .field("ChasingObj", &T::ChasingObj)
      .field("WheelUnitFL", &T::WheelUnitFL)
      .field("WheelUnitFR", &T::WheelUnitFR)
      .field("WheelUnitRL", &T::WheelUnitRL)
      .field("WheelUnitRR", &T::WheelUnitRR)
      .field("CarAxis", &T::CarAxis)
      .field("WheelFL", &T::WheelFL)
      .field("WheelFR", &T::WheelFR)
      .field("WheelRL", &T::WheelRL)
      .field("WheelRR", &T::WheelRR)
      .field("CarBody", &T::CarBody)
      .field("ExhauseSource", &T::ExhauseSource)
      .field("HornSource", &T::HornSource);
  r.op<&T::ChaseMe>("ChaseMe").op<&T::StopBraking>("StopBraking");
}

void TrafficAI::onStart() {
  reportMissingReferences();
  if (CarBody && CenterOfMass) CarBody->setCenterOfMass(CenterOfMass->localPosition());
  SpeedLimit = CruzeSpeed;
}

void TrafficAI::reportMissingReferences() {
  glowplug::reportMissingReferences(
      *this, {{CarBody, "CarBody"}, {CenterOfMass, "CenterOfMass"}, {CarAxis, "CarAxis"}},
      "the car cannot measure its speed, balance or steer without it");
  glowplug::reportMissingReferences(*this,
                                    {{WheelUnitFL, "WheelUnitFL"},
                                     {WheelUnitFR, "WheelUnitFR"},
                                     {WheelUnitRL, "WheelUnitRL"},
                                     {WheelUnitRR, "WheelUnitRR"}},
                                    "that wheel is neither driven nor braked");
  if (Waypoints.empty()) reportMissingReference(*this, "Waypoints", "the car does not steer");
}

// ---- Every rendered frame -------------------------------------------------------------------

void TrafficAI::onFrame() {
  ChaseCounter();
  PowerUnit();
  UpdateExhaust();
  Brakes();
  WaypointsUpdate();
  UpdateWheels();
}

// A chase runs out DurationOfChase seconds after it first started; starting it again meanwhile
// does not lengthen it. The chase speed stays as the limit until the next limit marker.
void TrafficAI::ChaseCounter() {
  if (isChase && ChaseDuration <= DurationOfChase) {
    ChaseDuration += static_cast<float>(engine().time().deltaTime);
  } else {
    isChase = false;
    ChaseDuration = 0;
  }
}

// Bang-bang speed control: full drive below the limit, full reverse torque at or above it (or
// while braking), except at a crawl, where the brakes alone hold the car.
// With rear-wheel drive the front wheels roll free while the car drives. Left with the reverse
// torque of the last slowing phase they would cancel the rear wheels' drive exactly, and a car
// that had once reached its limit could never regain it.
void TrafficAI::PowerUnit() {
  if (CarBody) CurrentSpeed = CarBody->velocity().length() * kMetresPerSecondToKmh;
  const float unit = EngineTorque * kTorquePerUnit;
  if (CurrentSpeed < SpeedLimit && !isBraking) {
    setMotorTorque(AWD ? unit : 0.0f, unit);
  } else if (CurrentSpeed > kReverseFloor) {
    setMotorTorque(-unit, -unit);
  }
}

void TrafficAI::setMotorTorque(float front, float rear) {
  setMotor(WheelUnitFL, front);
  setMotor(WheelUnitFR, front);
  setMotor(WheelUnitRL, rear);
  setMotor(WheelUnitRR, rear);
}

void TrafficAI::UpdateExhaust() {
  if (!ExhauseSource) return;
  // A top speed of 0 would divide by zero; the exhaust then stays at its resting pitch.
  const float share = MaxSpeed > 0 ? CurrentSpeed / MaxSpeed : 0.0f;
  ExhauseSource->pitch = ExnaustMinPitch + (ExhaustMaxPitch - ExnaustMinPitch) * share;
}

void TrafficAI::Brakes() {
  setBrakeTorque(isBraking ? BrakeTorque * kTorquePerUnit : 0.0f);
}

void TrafficAI::setBrakeTorque(float torque) {
  setBrake(WheelUnitFL, torque);
  setBrake(WheelUnitFR, torque);
  setBrake(WheelUnitRL, torque);
  setBrake(WheelUnitRR, torque);
}

// Each list keeps its own index, so after a chase the car heads again for the route point it
// was heading for when the chase began. The body is turned directly; steer angles stay 0.
void TrafficAI::WaypointsUpdate() {
  std::vector<SceneObject*>& points = isChase ? ChasingObj : Waypoints;
  int& index = isChase ? ChasingPointLength : WaypointLength;
  if (points.empty() || !CarAxis) return;
  if (index < 0 || index >= static_cast<int>(points.size())) index = 0;
  const SceneObject* point = points[static_cast<size_t>(index)];
  if (!point) return;
  const Vec3 from = CarAxis->position();
  const Vec3 to = point->position();
  if (distance(from, to) < waypointsDist) {
    ++index;
    if (index >= static_cast<int>(points.size())) index = 0;
  }
  const Quat current = CarAxis->rotation();
  LookWP = Quat::lookRotation(to - from, Vec3::up(), current);
  const float fraction = static_cast<float>(engine().time().deltaTime) * SteeringSpeed;
  CarAxis->setRotation(Quat::slerp(current, LookWP, mathf::clamp01(fraction)));
}

void TrafficAI::UpdateWheels() {
  copyPose(WheelUnitFL, WheelFL);
  copyPose(WheelUnitFR, WheelFR);
  copyPose(WheelUnitRL, WheelRL);
  copyPose(WheelUnitRR, WheelRR);
}

// ---- Trigger volume -------------------------------------------------------------------------

// Every test is made in turn; a limit stays in force until the next limit marker, with no
// return to the previous one on leaving a zone.
void TrafficAI::onTriggerEnter(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == NameOfBrakePoint) {
    isBraking = true;
    schedule("StopBraking", BrakingTime);
  }
  if (tag == NameOfEnemy || tag == NameOfCar) {
    isBraking = true;
    if (SBE) setHorn(true);
  }
  if (!isChase) applyLimitMarker(tag);
}

void TrafficAI::applyLimitMarker(const std::string& tag) {
  if (tag == NameOfLowSpeed) SpeedLimit = MinSpeed;
  if (tag == NameOfCruzeSpeed) SpeedLimit = CruzeSpeed;
  if (tag == NameOfHighSpeed) SpeedLimit = MaxSpeed;
  if (tag == NameOfAWD) AWD = true;
  if (tag == NameOfSWD) AWD = false;
}

void TrafficAI::onTriggerExit(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == NameOfBrakePoint) isBraking = false;
  if (tag == NameOfEnemy || tag == NameOfCar) {
    isBraking = false;
    if (SBE) setHorn(false);
  }
}

void TrafficAI::setHorn(bool on) {
  if (HornSource) HornSource->setEnabled(on);
}

// ---- Operations -----------------------------------------------------------------------------

void TrafficAI::ChaseMe() {
  isChase = true;
  SpeedLimit = ChaseSpeed;
  if (ChasingObj.empty()) {
    reportMissingReference(*this, "ChasingObj", "the car keeps its heading while it chases");
  }
}

void TrafficAI::StopBraking() {
  isBraking = false;
}

}  // namespace glowplug
