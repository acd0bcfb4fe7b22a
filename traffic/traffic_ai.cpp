#include "traffic/traffic_ai.h"

#include <string>

#include "core/missing_reference.h"
#include "core/scene_helpers.h"
#include "core/units.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"
#include "traffic/wheel_torque.h"

namespace glowplug {

namespace {

// Every drive and brake torque is three units per wheel.
constexpr float kTorquePerUnit = 3;
// Below this speed (km/h) the reverse torque that holds the car at its limit is left alone: the
// brakes hold a standing car, and reversing it would only rock it back and forth.
constexpr float kReverseFloor = 3;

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
      .required("the car cannot measure its speed, balance or steer without it")
      .field("Waypoints", &T::Waypoints)
      .required("the car does not steer")
      .field("ChasingObj", &T::ChasingObj)
      .field("WheelUnitFL", &T::WheelUnitFL)
      .required("that wheel is neither driven nor braked")
      .field("WheelUnitFR", &T::WheelUnitFR)
      .required("that wheel is neither driven nor braked")
      .field("WheelUnitRL", &T::WheelUnitRL)
      .required("that wheel is neither driven nor braked")
      .field("WheelUnitRR", &T::WheelUnitRR)
      .required("that wheel is neither driven nor braked")
      .field("CarAxis", &T::CarAxis)
      .required("the car cannot measure its speed, balance or steer without it")
      .field("WheelFL", &T::WheelFL)
      .field("WheelFR", &T::WheelFR)
      .field("WheelRL", &T::WheelRL)
      .field("WheelRR", &T::WheelRR)
      .field("CarBody", &T::CarBody)
      .required("the car cannot measure its speed, balance or steer without it")
      .field("ExhauseSource", &T::ExhauseSource)
      .field("HornSource", &T::HornSource);
  r.op<&T::ChaseMe>("ChaseMe").op<&T::StopBraking>("StopBraking");
}

void TrafficAI::onStart() {
  if (CarBody && CenterOfMass) CarBody->setCenterOfMass(CenterOfMass->localPosition());
  SpeedLimit = CruzeSpeed;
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
  if (CarBody) CurrentSpeed = kmhFromMetresPerSecond(CarBody->velocity().length());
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
  placeWheelModel(WheelUnitFL, WheelFL);
  placeWheelModel(WheelUnitFR, WheelFR);
  placeWheelModel(WheelUnitRL, WheelRL);
  placeWheelModel(WheelUnitRR, WheelRR);
}

// ---- Trigger volume -------------------------------------------------------------------------

// Every test is made in turn; a limit stays in force until the next limit marker, with no
// return to the previous one on leaving a zone.
void TrafficAI::onTriggerEnter(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == NameOfBrakePoint) {
    isBraking = true;
    schedule<&TrafficAI::StopBraking>(BrakingTime);
  }
  if (isObstacle(tag)) {
    holdObstacle(other);
    isBraking = true;
    if (SBE) setHorn(true);
  }
  if (!isChase) applyLimitMarker(tag);
}

void TrafficAI::onTriggerStay(Collider& other) {
  if (isObstacle(other.object().tag())) holdObstacle(other);
}

void TrafficAI::applyLimitMarker(const std::string& tag) {
  if (tag == NameOfLowSpeed) SpeedLimit = MinSpeed;
  if (tag == NameOfCruzeSpeed) SpeedLimit = CruzeSpeed;
  if (tag == NameOfHighSpeed) SpeedLimit = MaxSpeed;
  if (tag == NameOfAWD) AWD = true;
  if (tag == NameOfSWD) AWD = false;
}

// Braking is one flag for brake points and obstacles, but no release lets a car go while
// something it stopped for is still in front of it: it would drive into the taxi it waits
// behind, and keep pushing it.
void TrafficAI::onTriggerExit(Collider& other) {
  const std::string& tag = other.object().tag();
  if (isObstacle(tag)) dropObstacle(other);
  if (tag == NameOfBrakePoint) releaseBrakes();
  if (isObstacle(tag)) {
    releaseBrakes();
    if (SBE && !holdsObstacle()) setHorn(false);
  }
}

bool TrafficAI::isObstacle(const std::string& tag) const {
  return tag == NameOfEnemy || tag == NameOfCar;
}

void TrafficAI::holdObstacle(const Collider& other) {
  const double now = engine().time().time;
  for (auto& [collider, seen] : obstacles_) {
    if (collider == &other) {
      seen = now;
      return;
    }
  }
  // Pairs that ended without an exit are forgotten here, so the list stays short.
  const double stale = now - 2.5 * engine().time().fixedDeltaTime;
  std::erase_if(obstacles_, [&](const auto& held) { return held.second < stale; });
  obstacles_.emplace_back(&other, now);
}

void TrafficAI::dropObstacle(const Collider& other) {
  std::erase_if(obstacles_, [&](const auto& held) { return held.first == &other; });
}

// Still there: reported in this step or the one before (the other obstacles' stays of this step
// may come after an exit).
bool TrafficAI::holdsObstacle() const {
  const Time& time = engine().time();
  const double recent = time.time - 2.5 * time.fixedDeltaTime;
  for (const auto& held : obstacles_) {
    if (held.second >= recent) return true;
  }
  return false;
}

void TrafficAI::releaseBrakes() {
  if (!holdsObstacle()) isBraking = false;
}

void TrafficAI::setHorn(bool on) {
  enableSource(HornSource, on);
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
  releaseBrakes();
}

}  // namespace glowplug
