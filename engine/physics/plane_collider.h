// Flat ground without an edge: the plane through the object's position (plus center) facing
// along the object's up axis. Everything below it counts as inside, so bodies that sink into it
// are pushed back up. Meant for static ground under a whole town.
#pragma once

#include "engine/physics/collider.h"

namespace glowplug {

class PlaneCollider final : public Collider {
  GLOWPLUG_COMPONENT(PlaneCollider)

  ShapeDesc fieldDesc() const override { return baseDesc(ShapeKind::Plane); }

  static void reflect(Reflector<PlaneCollider>& r) { r.base<Collider>(); }
};

}  // namespace glowplug
