#include "traffic/traffic_way_points.h"

#include <string>

#include "core/missing_reference.h"
#include "core/scene_helpers.h"
#include "core/tags.h"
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

// The horn sounds once a player or bicycle has stood in the car's way this long (s).
constexpr float kHornDelay = 6;
// How long a brake tap at a "Stop" marker lasts (s).
constexpr double kBrakeTapTime = 0.25;
// Engine pitch at rest, and how much it rises by top speed.
constexpr float kRestPitch = 1;
constexpr float kPitchRise = 1.5f;

// Only the wheel's rotation is copied: the models stay where the scene put them.
void copyRotation(const WheelCollider* wheel, SceneObject* model) {
  if (!wheel || !model) return;
  Vec3 position;
  Quat rotation;
  wheel->getWorldPose(position, rotation);
  model->setRotation(rotation);
}

bool isBlocker(const std::string& tag) {
  return tag == tags::kPlayer || tag == tags::kBicycle;
}

}  // namespace

void TrafficWayPoints::reflect(Reflector<TrafficWayPoints>& r) {
  using T = TrafficWayPoints;
  r.hidden("isHorn", &T::isHorn)
      .hidden("WayPointsLenth", &T::WayPointsLenth)
      .hidden("LookWP", &T::LookWP)
      .hidden("TargetTorque", &T::TargetTorque)
      .hidden("hornTime", &T::hornTime)
      .hidden("speed", &T::speed)
      .hidden("rb", &T::rb);
  r.field("MaxTorque", &T::MaxTorque)
      .field("BrakeTorque", &T::BrakeTorque)
      .field("SteerSpeed", &T::SteerSpeed)
      .field("StandByTorque", &T::StandByTorque)
      .field("MaxSpeed", &T::MaxSpeed)
      .field("WP_MaxDist", &T::WP_MaxDist)
      .field("TorqueMultiplier", &T::TorqueMultiplier)
      .field("wheelFR", &T::wheelFR)
      .required("that wheel is neither driven nor braked")
      .field("wheelFL", &T::wheelFL)
      .required("that wheel is neither driven nor braked")
      .field("wheelRR", &T::wheelRR)
      .required("that wheel is neither driven nor braked")
      .field("wheelRL", &T::wheelRL)
      .required("that wheel is neither driven nor braked")
      .field("WheelFR", &T::WheelFR)
      .required("the car drives without it")
      .field("WheelFL", &T::WheelFL)
      .required("the car drives without it")
      .field("WheelRR", &T::WheelRR)
      .required("the car drives without it")
      .field("WheelRL", &T::WheelRL)
      .required("the car drives without it")
      .field("WayPoints", &T::WayPoints)
      .required("the car keeps its heading")
      .field("effects", &T::effects)
      .required("the car drives without it")
      .field("CenterOfMass", &T::CenterOfMass)
      .required("the car drives without it")
      .field("engine", &T::engine)
      .required("the car drives without it")
      .field("horn", &T::horn)
      .required("the car drives without it");
  r.op<&T::Stop>("Stop").op<&T::Stop2>("Stop2");
}

void TrafficWayPoints::onStart() {
  TargetTorque = MaxTorque;
  rb = object().component<Rigidbody>();
  reportMissingBody();
  if (rb && CenterOfMass) rb->setCenterOfMass(CenterOfMass->localPosition());
}

void TrafficWayPoints::reportMissingBody() {
  if (!rb) {
    reportMissingReference(*this, "rb",
                           "no Rigidbody on this object: the car cannot measure its speed");
  }
}

// ---- Every physics step ---------------------------------------------------------------------

void TrafficWayPoints::onPhysicsStep() {
  Engine();
  UpdateWayPoints();
  UpdateWheels();
  UpdateHornTime();
}

// Bang-bang speed control on the front wheels, judged by the speed of the previous step: full
// drive below the top speed, the same torque reversed at or above it (no braking), nothing
// while blocked.
void TrafficWayPoints::Engine() {
  const float drive = TargetTorque * TorqueMultiplier;
  if (isHorn) {
    setFrontMotorTorque(0);
  } else if (speed < MaxSpeed) {
    setFrontMotorTorque(drive);
  } else {
    setFrontMotorTorque(-drive);
  }
  if (rb) speed = kmhFromMetresPerSecond(rb->velocity().length());
  // A top speed of 0 would divide by zero; the engine then stays at its resting pitch.
  const float share = MaxSpeed > 0 ? speed / MaxSpeed : 0.0f;
  if (engine) engine->pitch = share * kPitchRise + kRestPitch;
}

void TrafficWayPoints::setFrontMotorTorque(float torque) {
  setMotor(wheelFL, torque);
  setMotor(wheelFR, torque);
}

// At most one waypoint is passed per step; the index wraps, so the route is a closed loop. The
// body is turned directly (in three dimensions, so it pitches towards a higher or lower point);
// the wheels' steer angles stay 0.
void TrafficWayPoints::UpdateWayPoints() {
  if (WayPoints.empty()) return;
  const int count = static_cast<int>(WayPoints.size());
  if (WayPointsLenth < 0 || WayPointsLenth >= count) WayPointsLenth = 0;
  const Vec3 from = object().position();
  const SceneObject* point = WayPoints[static_cast<size_t>(WayPointsLenth)];
  if (point && distance(from, point->position()) < WP_MaxDist) {
    ++WayPointsLenth;
    if (WayPointsLenth >= count) WayPointsLenth = 0;
  }
  const SceneObject* target = WayPoints[static_cast<size_t>(WayPointsLenth)];
  if (!target) return;
  const Quat current = object().rotation();
  LookWP = Quat::lookRotation(target->position() - from, Vec3::up(), current);
  const float fraction = Component::engine().time().dt() * SteerSpeed;
  object().setRotation(Quat::slerp(current, LookWP, mathf::clamp01(fraction)));
}

void TrafficWayPoints::UpdateWheels() {
  copyRotation(wheelFL, WheelFL);
  copyRotation(wheelFR, WheelFR);
  copyRotation(wheelRL, WheelRL);
  copyRotation(wheelRR, WheelRR);
}

void TrafficWayPoints::UpdateHornTime() {
  if (!isHorn) return;
  if (hornTime < kHornDelay) hornTime += Component::engine().time().dt();
  if (hornTime >= kHornDelay) setHorn(true);
}

// ---- Trigger volume -------------------------------------------------------------------------

void TrafficWayPoints::onTriggerEnter(Collider& other) {
  const std::string& tag = other.object().tag();
  if (isBlocker(tag)) {
    block();
  } else if (tag == tags::kStop) {
    schedule<&TrafficWayPoints::Stop>(0);
    schedule<&TrafficWayPoints::Stop2>(kBrakeTapTime);
  } else if (tag == tags::kFinish) {
    park();
  }
}

void TrafficWayPoints::onTriggerExit(Collider& other) {
  if (isBlocker(other.object().tag())) release();
}

void TrafficWayPoints::block() {
  isHorn = true;
  setBrakeTorque(TorqueMultiplier * BrakeTorque);
}

void TrafficWayPoints::release() {
  isHorn = false;
  setBrakeTorque(0);
  setHorn(false);
  hornTime = 0;
}

// The car parks for good: no drive, full brakes, and no more steps. The front wheels keep the
// last motor torque they were given, and a brake tap still pending would lift the brakes, so
// both are cleared here: otherwise the parked car would drive off unsteered once its brakes
// were released.
void TrafficWayPoints::park() {
  setActive(effects, false);
  TargetTorque = 0;
  setFrontMotorTorque(0);
  cancelScheduled();
  setBrakeTorque(TorqueMultiplier * BrakeTorque);
  setEnabled(false);
}

// A brake tap never loosens the brakes of a car that stands blocked: lifting them to the tap, or
// to nothing at its end, would let it roll on into the player or the bicycle.
void TrafficWayPoints::Stop() {
  if (!isHorn) setBrakeTorque(TorqueMultiplier * StandByTorque);
}

void TrafficWayPoints::Stop2() {
  if (!isHorn) setBrakeTorque(0);
}

void TrafficWayPoints::setBrakeTorque(float torque) {
  setBrake(wheelFL, torque);
  setBrake(wheelFR, torque);
  setBrake(wheelRR, torque);
  setBrake(wheelRL, torque);
}

void TrafficWayPoints::setHorn(bool on) {
  enableSource(horn, on);
}

}  // namespace glowplug
