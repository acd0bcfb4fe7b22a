// A capsule-shaped collider: a cylinder with half-sphere caps along one local axis.
#pragma once

#include "engine/physics/collider.h"

namespace glowplug {

class CapsuleCollider final : public Collider {
  GLOWPLUG_COMPONENT(CapsuleCollider)

  float radius = 0.5f;
  float height = 2;   // total height, caps included; never less than two radii
  int direction = 1;  // the capsule's axis: 0 X, 1 Y, 2 Z

  ShapeDesc fieldDesc() const override {
    ShapeDesc d = baseDesc(ShapeKind::Capsule);
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
  }

  static void reflect(Reflector<CapsuleCollider>& r) {
    r.base<Collider>();
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
  }
};

}  // namespace glowplug
