// The base of every collider: the shape a scene object occupies for contacts, triggers and
// queries. A collider belongs to the nearest active and enabled Rigidbody up the hierarchy (its
// own object's first); with none it is static and never moves by itself.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class BulletWorld;
class Rigidbody;
struct ColliderState;

enum class ShapeKind { Box, Sphere, Capsule, Plane };

// What a collider's shape is, in its object's frame before scaling; the world builds its own
// shape from this and rebuilds it whenever the description changes.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size = Vec3::one();  // box: full extents
  float radius = 0.5f;      // sphere, capsule
  float height = 2;         // capsule: total height, caps included
  int direction = 1;        // capsule axis: 0 X, 1 Y, 2 Z
  Vec3 center;
  Vec3 scale = Vec3::one();
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Collider";
  ~Collider() override;

  // A trigger makes no contacts; it reports overlaps through the trigger hooks of its object.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  Vec3 center;

  // The body this collider moves with; nullptr for a static collider (and always for a
  // character controller, which moves itself).
  Rigidbody* attachedRigidbody() const;
  virtual bool isCharacterController() const { return false; }
  // The shape as the world builds it: fieldDesc with the object's scale (a character
  // controller's capsule ignores its object's scale).
  ShapeDesc shapeDesc() const;
  // The part of the description that the collider's own fields give (scale left at one).
  virtual ShapeDesc fieldDesc() const = 0;

  void onEnable() override;
  void onDisable() override;

  template <class R>
  static void reflect(R& r) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
  }

 protected:
  ShapeDesc baseDesc(ShapeKind kind) const;
  BulletWorld* world() const { return world_; }

 private:
  friend class BulletWorld;
  BulletWorld* world_ = nullptr;  // set while registered; the world clears it when it goes
  ColliderState* state_ = nullptr;
};

}  // namespace glowplug
