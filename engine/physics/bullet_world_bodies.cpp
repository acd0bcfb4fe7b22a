// A body's compound and its Bullet body: which solid colliders it is made of, where they sit in
// it, its centre of mass, and the body's settings.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_helpers.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace glowplug {
using namespace bullet;
namespace {

btTransform rigidPose(const SceneObject& o) {
  return btTransform(bt(o.rotation()), bt(o.position()));
}

bool nearlySameTransform(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < eps;
}

float roughVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 e = hi - lo;
  return std::max(e.x() * e.y() * e.z(), 1e-6f);
}

}  // namespace

// Brings a body's compound in line with its solid colliders: moved ones move in the compound;
// a changed set of colliders or centre of mass builds a new compound and puts the body in again.
void BulletWorld::rebuildBody(BodyState& b) {
  std::vector<BodyState::Child>& wanted = wanted_;
  wantedChildren(b, false, wanted);
  const btVector3 com = centreOfMass(b, wanted);
  if (sameChildren(b, wanted, com)) {
    moveChildren(b, wanted);
  } else {
    replaceCompound(b, wanted, com);
  }
  rebuildTriggerCompound(b);
}

// The children of one of its compounds (the solid colliders', or the triggers') as the colliders
// stand now, with their poses in the body's frame.
void BulletWorld::wantedChildren(BodyState& b, bool triggers,
                                 std::vector<BodyState::Child>& wanted) const {
  const btTransform toBody = rigidPose(b.rb->object()).inverse();
  wanted.clear();
  for (ColliderState* cs : b.members) {
    if (!cs->inCompound() || cs->inTriggerCompound() != triggers) continue;
    wanted.push_back({cs, cs->shape.get(), toBody * colliderPose(*cs)});
  }
}

namespace {
bool sameMembers(const std::vector<BodyState::Child>& built,
                 const std::vector<BodyState::Child>& wanted) {
  if (wanted.size() != built.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].collider != built[i].collider || wanted[i].shape != built[i].shape) return false;
  }
  return true;
}
}  // namespace

// The centre of mass in the object's frame: as set, or the volume-weighted centre of the solid
// colliders.
btVector3 BulletWorld::centreOfMass(const BodyState& b,
                                    const std::vector<BodyState::Child>& wanted) const {
  const Rigidbody& rb = *b.rb;
  if (rb.centerOfMassSet_) return bt(rb.centerOfMass_);
  btVector3 com(0, 0, 0);
  if (wanted.empty()) return com;
  float total = 0;
  for (const auto& child : wanted) {
    const float v = roughVolume(*child.shape);
    com += child.local.getOrigin() * v;
    total += v;
  }
  return com / total;
}

// Whether the compound as built has the same colliders and shapes (and a set centre of mass is
// unchanged): then only poses can differ.
bool BulletWorld::sameChildren(const BodyState& b, const std::vector<BodyState::Child>& wanted,
                               const btVector3& com) const {
  if (!b.built || !sameMembers(b.children, wanted)) return false;
  return !b.rb->centerOfMassSet_ || com == b.com;
}

// Colliders that moved relative to their body (a door on a car) move in the compound.
void BulletWorld::moveChildren(BodyState& b, const std::vector<BodyState::Child>& wanted) {
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (nearlySameTransform(wanted[i].local, b.children[i].local)) continue;
    b.children[i].local = wanted[i].local;
    btTransform t = wanted[i].local;
    t.setOrigin(t.getOrigin() - b.com);
    b.compound->updateChildTransform(static_cast<int>(i), t, true);
  }
}

// A new compound from the wanted children; the body keeps its velocities through the change.
void BulletWorld::replaceCompound(BodyState& b, const std::vector<BodyState::Child>& wanted,
                                  const btVector3& com) {
  Rigidbody& rb = *b.rb;
  btVector3 linear = bt(rb.velocity_);
  btVector3 angular = bt(rb.angularVelocity_);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
    dynamics_->removeRigidBody(b.body.get());
  }
  b.children = wanted;
  b.com = com;
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (const auto& child : b.children) {
    btTransform t = child.local;
    t.setOrigin(t.getOrigin() - com);
    b.compound->addChildShape(t, child.shape);
  }
  btCollisionShape* shape = b.compound.get();
  if (b.children.empty()) {
    // A body with only triggers still needs a shape to be simulated; it never makes contacts.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b.placeholder.get();
  }
  placeBody(b, shape);
  b.body->setLinearVelocity(linear);
  b.body->setAngularVelocity(angular);
}

// The Bullet body (made on first use) with the given shape, at its object's pose, with the
// body's settings, in the world.
void BulletWorld::placeBody(BodyState& b, btCollisionShape* shape) {
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.ref);
    // Gravity is per body (useGravity), never the world's.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionShape(shape);
  }
  const btTransform objectPose = rigidPose(b.rb->object());
  btTransform start = objectPose;
  start.setOrigin(objectPose * b.com);
  b.body->setWorldTransform(start);
  b.body->setInterpolationWorldTransform(start);
  b.appliedMass = -1;
  applyBodySettings(b);
  dynamics_->addRigidBody(b.body.get());
  applyBodySettings(b);  // adding to the world resets gravity to the world's
  b.built = true;
  b.written = false;
}

// The compound of the triggers a body carries brought in line with them: moved ones move in it, a
// changed set builds it again. A body that carries no trigger has none.
void BulletWorld::rebuildTriggerCompound(BodyState& b) {
  std::vector<BodyState::Child>& wanted = wanted_;
  wantedChildren(b, true, wanted);
  if (b.triggerCompound && sameMembers(b.triggers, wanted)) {
    bool moved = false;
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (nearlySameTransform(wanted[i].local, b.triggers[i].local)) continue;
      b.triggers[i].local = wanted[i].local;
      b.triggerCompound->updateChildTransform(static_cast<int>(i), wanted[i].local, true);
      moved = true;
    }
    if (moved) dynamics_->updateSingleAabb(b.triggerObject.get());
    return;
  }
  if (b.triggerObject) dynamics_->removeCollisionObject(b.triggerObject.get());
  b.triggers = wanted;
  if (b.triggers.empty()) {
    b.triggerObject.reset();
    b.triggerCompound.reset();
    return;
  }
  b.triggerCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.triggers.size()));
  for (const auto& child : b.triggers) b.triggerCompound->addChildShape(child.local, child.shape);
  if (!b.triggerObject) {
    b.triggerObject = std::make_unique<btCollisionObject>();
    b.triggerObject->setUserPointer(&b.triggerRef);
    makeTriggerObject(*b.triggerObject);
    // Not real sleep, as for a static trigger: Bullet leaves its box alone, and the world
    // refreshes it when the body has moved (placeTriggerCompound).
    b.triggerObject->setActivationState(ISLAND_SLEEPING);
  }
  b.triggerObject->setCollisionShape(b.triggerCompound.get());
  b.triggerObject->setWorldTransform(rigidPose(b.rb->object()));
  dynamics_->addCollisionObject(b.triggerObject.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
}

// The compound of triggers goes where the body's object is.
void BulletWorld::placeTriggerCompound(BodyState& b) {
  if (!b.triggerObject) return;
  const btTransform pose = rigidPose(b.rb->object());
  if (sameTransform(b.triggerObject->getWorldTransform(), pose)) return;
  b.triggerObject->setWorldTransform(pose);
  dynamics_->updateSingleAabb(b.triggerObject.get());
}

void BulletWorld::applyBodySettings(BodyState& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const float mass = std::max(rb.mass, 1e-4f);
  if (mass != b.appliedMass || rb.isKinematic != b.appliedKinematic) {
    const bool inWorld = body.isInWorld();
    if (inWorld) dynamics_->removeRigidBody(&body);
    if (rb.isKinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(1, 1, 1);
      if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia * (b.children.empty() ? mass : 1.0f));
    }
    body.updateInertiaTensor();
    b.appliedMass = mass;
    b.appliedKinematic = rb.isKinematic;
    if (inWorld) dynamics_->addRigidBody(&body);
  }
  // Drag is a loss per second: Bullet's damping d keeps (1 - d)^dt of the velocity.
  body.setDamping(1 - std::exp(-std::max(rb.drag, 0.0f)),
                  1 - std::exp(-std::max(rb.angularDrag, 0.0f)));
  body.setGravity(rb.useGravity ? bt(scene_.physicsSettings.gravity) : btVector3(0, 0, 0));
  using C = RigidbodyConstraints;
  const C k = rb.constraints;
  auto free = [&](C axis) { return hasAll(k, axis) ? 0.0f : 1.0f; };
  body.setLinearFactor(
      btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
  body.setAngularFactor(
      btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
}

}  // namespace glowplug
