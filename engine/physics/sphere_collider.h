// A sphere-shaped collider.
#pragma once

#include "engine/physics/collider.h"

namespace glowplug {

class SphereCollider final : public Collider {
  GLOWPLUG_COMPONENT(SphereCollider)

  float radius = 0.5f;  // scaled by the largest axis of the object's scale

  ShapeDesc fieldDesc() const override {
    ShapeDesc d = baseDesc(ShapeKind::Sphere);
    d.radius = radius;
    return d;
  }

  static void reflect(Reflector<SphereCollider>& r) {
    r.base<Collider>();
    r.field("radius", &SphereCollider::radius);
  }
};

}  // namespace glowplug
