/*
 * Passes a character's moves on to the physics world and describes its upright capsule from the
 * component's fields.
 */
#include "engine/physics/character_controller.h"

#include "engine/physics/bullet_world.h"

namespace glowplug {

void CharacterController::Move(Vec3 motion) {
  if (world() && isActiveAndEnabled()) world()->moveCharacter(*this, motion);
}

ShapeDesc CharacterController::fieldDesc() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  // The two caps alone take up two radii, so a radius of 0.5 with a height of 0.6 gives 1.0, a
  // sphere.
  d.height = std::max(height, 2 * radius);
  d.direction = 1;
  d.center = center;
  return d;  // a character's capsule ignores its object's scale
}

void CharacterController::reflect(Reflector<CharacterController>& r) {
  // Of the base's fields only center is registered here, by name rather than through r.base.
  r.field("center", &Collider::center);
  r.field("height", &CharacterController::height);
  r.field("radius", &CharacterController::radius);
  r.field("stepOffset", &CharacterController::stepOffset);
  r.field("slopeLimit", &CharacterController::slopeLimit);
  r.field("skinWidth", &CharacterController::skinWidth);
  r.hidden("isGrounded", &CharacterController::grounded_);
  r.hidden("velocity", &CharacterController::velocity_);
}

}  // namespace glowplug
