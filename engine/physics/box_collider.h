// A box-shaped collider.
#pragma once

#include "engine/physics/collider.h"

namespace glowplug {

class BoxCollider final : public Collider {
  GLOWPLUG_COMPONENT(BoxCollider)

  Vec3 size = Vec3::one();  // full extents in the object's local space

  ShapeDesc fieldDesc() const override {
    ShapeDesc d = baseDesc(ShapeKind::Box);
    d.size = size;
    return d;
  }

  static void reflect(Reflector<BoxCollider>& r) {
    r.base<Collider>();
    r.field("size", &BoxCollider::size);
  }
};

}  // namespace glowplug
