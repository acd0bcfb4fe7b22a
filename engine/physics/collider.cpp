/*
 * Ties a collider to the physics world: enabling adds it, disabling or destruction takes it out,
 * and its shape joins the subclass's fields with the object's scale.
 */
#include "engine/physics/collider.h"

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace glowplug {

Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (isCharacterController()) return nullptr;
  // Starts at the collider's own object and passes over inactive bodies, so the nearest active one
  // wins.
  for (SceneObject* o = &object(); o; o = o->parent()) {
    if (auto* rb = o->component<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

void Collider::onEnable() {
  BulletWorld::of(scene()).addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

ShapeDesc Collider::shapeDesc() const {
  ShapeDesc d = fieldDesc();
  if (!isCharacterController()) d.scale = object().lossyScale();
  return d;
}

ShapeDesc Collider::baseDesc(ShapeKind kind) const {
  ShapeDesc d;
  d.kind = kind;
  d.center = center;
  return d;
}

}  // namespace glowplug
