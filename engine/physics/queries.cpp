/*
 * Answers collider queries by handing them to the scene's Bullet world, which worldOf finds first.
 * Without such a world the yes-or-no queries return false and the list query returns an empty
 * list.
 */
#include "engine/physics/queries.h"

#include "engine/physics/bullet_world.h"

namespace glowplug {
namespace {
// A scene without a physics world has no colliders to find.
BulletWorld* worldOf(Scene& scene) {
  // The cast also gives null for a physics world of another kind, which then counts as no world.
  return dynamic_cast<BulletWorld*>(scene.physics());
}
}  // namespace

bool raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
             RaycastHit& hit, bool includeTriggers) {
  BulletWorld* world = worldOf(scene);
  // With no world, hit is left as the caller passed it.
  return world && world->raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
}

bool checkSphere(Scene& scene, Vec3 position, float radius, LayerMask mask, bool includeTriggers) {
  BulletWorld* world = worldOf(scene);
  return world && !world->overlapSphere(position, radius, mask, includeTriggers, true).empty();
}

std::vector<Collider*> overlapSphere(Scene& scene, Vec3 position, float radius, LayerMask mask,
                                     bool includeTriggers) {
  BulletWorld* world = worldOf(scene);
  if (!world) return {};
  return world->overlapSphere(position, radius, mask, includeTriggers, false);
}

}  // namespace glowplug
