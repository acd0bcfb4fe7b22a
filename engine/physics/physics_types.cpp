/*
 * Adds each concrete physics component type to the given registry: the body, the four plain
 * shapes, the character controller and the wheel. The abstract Collider base gets no entry of its
 * own.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry.h"

namespace glowplug {

void registerPhysicsTypes(Registry& registry) {
  registry.add<Rigidbody>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<PlaneCollider>();
  registry.add<CharacterController>();
  registry.add<WheelCollider>();
}

}  // namespace glowplug
