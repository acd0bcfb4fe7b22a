/*
 * Registers a wheel with the scene's Bullet world and works out where its model is drawn. The pose
 * combines the object's transform with the steering angle and with the compression and spin held
 * in private fields, which the world can reach as a friend.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace glowplug {

WheelCollider::~WheelCollider() {
  if (world_) world_->removeWheel(*this);
}

void WheelCollider::onEnable() {
  BulletWorld::of(scene()).addWheel(*this);
}

void WheelCollider::onDisable() {
  if (world_) world_->removeWheel(*this);
  // A wheel that is switched off must not go on reporting ground contact.
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  for (SceneObject* o = &object(); o; o = o->parent()) {
    // A disabled body is passed over and the search goes on upwards, so a wheel can belong to a
    // body further up.
    if (auto* rb = o->component<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const SceneObject& o = object();
  // With 0.2 m of travel and 0.05 m of compression the centre sits 0.15 m below the object.
  // Negative travel counts as 0.
  position = o.position() - o.up() * (std::max(0.0f, suspensionDistance) - compression_);
  // Read from the right: the wheel spins about its own axle first, then that axle is steered, then
  // the object's rotation applies. Swapping the last two factors would make the steering axis roll
  // with the wheel.
  rotation = o.rotation() * Quat::angleAxis(steerAngle, Vec3::up()) *
             Quat::angleAxis(spinDegrees_, Vec3::right());
}

void WheelCollider::placeModel(SceneObject& model) const {
  Vec3 position;
  Quat rotation;
  getWorldPose(position, rotation);
  model.setPose(position, rotation);
}

void WheelCollider::reflect(Reflector<WheelCollider>& r) {
  r.field("radius", &WheelCollider::radius);
  r.field("suspensionDistance", &WheelCollider::suspensionDistance);
  r.field("spring", &WheelCollider::spring);
  r.field("damper", &WheelCollider::damper);
  r.field("forwardFriction", &WheelCollider::forwardFriction);
  r.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  r.field("motorTorque", &WheelCollider::motorTorque);
  r.field("brakeTorque", &WheelCollider::brakeTorque);
  r.field("steerAngle", &WheelCollider::steerAngle);
  r.hidden("rpm", &WheelCollider::rpm_);
  r.hidden("isGrounded", &WheelCollider::grounded_);
}

}  // namespace glowplug
