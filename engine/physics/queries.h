// Questions about the scene's colliders, answered from their current poses. Triggers count as
// hits unless a query says otherwise. A collider counts when its object's layer is in the mask.
#pragma once

#include <vector>

#include "engine/codec.h"
#include "engine/math.h"

namespace glowplug {

class Collider;
class Scene;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

inline constexpr LayerMask kAllLayers{0xffffffffu};

// The first collider along the ray within maxDistance. A ray that starts inside a collider does
// not hit that collider.
bool raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
             RaycastHit& hit, bool includeTriggers = true);
// Whether a sphere touches any collider.
bool checkSphere(Scene& scene, Vec3 position, float radius, LayerMask mask,
                 bool includeTriggers = true);
// Every collider a sphere touches, in scene order.
std::vector<Collider*> overlapSphere(Scene& scene, Vec3 position, float radius, LayerMask mask,
                                     bool includeTriggers = true);

}  // namespace glowplug
