/*
 * Ties a body component to its Bullet body and to scene data. The component keeps its own copy of
 * the velocities and the centre of mass; once the world has a Bullet body for it, velocity reads
 * come from Bullet and velocity writes go to both. Forces and torques go straight to Bullet, after
 * the current settings have been applied. The codec at the top turns constraint flags into names
 * and back, and reflect exposes fields directly or through the setters that check or forward a
 * value.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/bullet_world.h"

namespace glowplug {
namespace {

struct FlagName {
  std::string_view name;
  RigidbodyConstraints flags;
};
// The order matters: toJson takes entries 1 to 6 as the single-axis flags, so None must stay first
// and the combined names last.
constexpr std::array<FlagName, 10> kFlagNames = {{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"All", RigidbodyConstraints::All},
}};

// Matches one exact, case-sensitive name. Anything else, including a value that is not a string,
// ends in an error listing the accepted names.
RigidbodyConstraints flagsNamed(const nlohmann::json& j) {
  if (j.is_string()) {
    for (const auto& f : kFlagNames) {
      if (f.name == j.get<std::string>()) return f.flags;
    }
  }
  std::string list;
  for (const auto& f : kFlagNames) list += (list.empty() ? "" : ", ") + std::string(f.name);
  throw ValueError("expected constraints from " + list + ", got " + describeJson(j));
}

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

}  // namespace

// Combined flags come out as their axes: FreezePosition (14) gives the X, Y and Z position names.
// None gives an empty list, which fromJson reads back as None.
nlohmann::json Codec<RigidbodyConstraints, void>::toJson(RigidbodyConstraints c) {
  auto list = nlohmann::json::array();
  for (size_t i = 1; i <= 6; ++i) {
    if (hasAll(c, kFlagNames[i].flags)) list.push_back(kFlagNames[i].name);
  }
  return list;
}

void Codec<RigidbodyConstraints, void>::fromJson(const nlohmann::json& j, RigidbodyConstraints& c,
                                                 Resolver&) {
  if (j.is_number_integer()) {
    const auto n = j.get<int64_t>();
    // 126 is the sum of all six flags, so any bit outside it is refused: 80 (16 + 64) passes, 1
    // and 128 do not. Zero passes and means None.
    if (n < 0 || (n & ~int64_t{126}) != 0) {
      throw ValueError("constraint flags must be a combination of 2 to 64, got " + j.dump());
    }
    c = static_cast<RigidbodyConstraints>(n);
    return;
  }
  if (j.is_array()) {
    // Collected in a local first, so a bad name later in the list throws before c is changed.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (const auto& e : j) all = all | flagsNamed(e);
    c = all;
    return;
  }
  c = flagsNamed(j);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() {
  BulletWorld::of(scene()).addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

// The stored copy is not refreshed from Bullet here, so it is only the answer while there is no
// Bullet body.
Vec3 Rigidbody::velocity() const {
  const btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr;
  return body ? vec(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  // Stored even when a Bullet body takes the value too, so that a body outside a world keeps it.
  velocity_ = v;
  if (btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr) {
    body->setLinearVelocity(bt(v));
  }
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr;
  return body ? vec(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr) {
    body->setAngularVelocity(bt(w));
  }
}

// A centre that was set wins over the computed one. With neither a set centre nor a Bullet body
// the answer is the object's origin.
Vec3 Rigidbody::centerOfMass() const {
  if (centerOfMassSet_) return centerOfMass_;
  // state_ is read only after the world has returned a Bullet body for this component.
  if (world_ && world_->rigidBody(*this)) return vec(state_->com);
  return Vec3::zero();
}

void Rigidbody::setCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  // Bullet places a body's origin at its centre of mass, so a new centre affects more than this
  // field and the world has to be told.
  if (world_) world_->markDirty();
}

void Rigidbody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  if (world_) world_->markDirty();
}

// Works on all three rotation axes together. Starting from 66 (position X, rotation Z), freezing
// gives 114 and releasing gives 2, so the earlier rotation Z flag is gone as well.
void Rigidbody::setFreezeRotation(bool freeze) {
  constraints = freeze ? constraints | RigidbodyConstraints::FreezeRotation
                       : constraints & ~RigidbodyConstraints::FreezeRotation;
}

// Without a Bullet body, or on a kinematic one, the force is dropped and not kept for later,
// unlike a velocity that is set.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr;
  if (!body || isKinematic) return;
  // Constraints set just before (a released can) must already free the axes the force acts on.
  world_->applyBodySettings(*state_);
  const btVector3 f = bt(force);
  // mass is a public field that code can set to 0 without passing the check in reflect, hence the
  // floor.
  const float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again, so multiplying here cancels it: 3 m/s² on 2 kg becomes 6
      // N, which accelerates the body by 3 m/s².
      body->applyCentralForce(f * m);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->applyCentralImpulse(f * m);
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* body = world_ ? world_->rigidBody(*this) : nullptr;
  if (!body || isKinematic) return;
  // As in AddForce, Bullet scales a torque by the axis factors in force at the moment of the call,
  // so changed constraints must reach it first.
  world_->applyBodySettings(*state_);
  const btVector3 t = bt(torque);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      body->applyTorque(t);
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      body->applyTorqueImpulse(t);
      break;
  }
}

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
  // A body without mass has no inertia to divide by: scene data and scripts must give one.
  r.property<float>(
      "mass", [](const Rigidbody& b) { return b.mass; },
      [](Rigidbody& b, const float& kg) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(kg > 0)) {
          throw ValueError("a mass must be above 0 kg, got " + nlohmann::json(kg).dump());
        }
        b.mass = kg;
      });
  r.field("drag", &Rigidbody::drag);
  r.field("airDrag", &Rigidbody::airDrag);
  r.field("angularDrag", &Rigidbody::angularDrag);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("isKinematic", &Rigidbody::isKinematic);
  r.field("constraints", &Rigidbody::constraints);
  // Shares its bits with constraints above, so when both are written the later write decides the
  // rotation axes.
  r.property<bool>(
      "freezeRotation", [](const Rigidbody& b) { return b.freezeRotation(); },
      [](Rigidbody& b, const bool& v) { b.setFreezeRotation(v); });
  r.property<Vec3>(
      "velocity", [](const Rigidbody& b) { return b.velocity(); },
      [](Rigidbody& b, const Vec3& v) { b.setVelocity(v); });
  r.property<Vec3>(
      "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
      [](Rigidbody& b, const Vec3& v) { b.setAngularVelocity(v); });
  r.property<Vec3>(
      "centerOfMass", [](const Rigidbody& b) { return b.centerOfMass(); },
      [](Rigidbody& b, const Vec3& v) { b.setCenterOfMass(v); });
}

}  // namespace glowplug
