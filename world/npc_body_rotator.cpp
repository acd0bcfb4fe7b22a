#include "world/npc_body_rotator.h"

#include "engine/math.h"
#include "engine/scene_object.h"

namespace glowplug {

void NPCBodyRotator::reflect(Reflector<NPCBodyRotator>& r) {
  r.field("CarTransform", &NPCBodyRotator::CarTransform).required("the figure never turns");
}

// The point looked at is the car's, lifted or lowered to the figure's own height. A car right
// above or below leaves no direction to face, and the figure keeps the one it had.
void NPCBodyRotator::onPhysicsStep() {
  if (!CarTransform) return;
  SceneObject& figure = object();
  const Vec3 own = figure.position();
  const Vec3 car = CarTransform->position();
  const Vec3 towards{car.x - own.x, 0, car.z - own.z};
  figure.setRotation(Quat::lookRotation(towards, Vec3::up(), figure.rotation()));
}

}  // namespace glowplug
