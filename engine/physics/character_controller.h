// A walking capsule that moves only when told to: Move() slides it along whatever solid
// colliders it meets, climbs steps up to stepOffset and slopes up to slopeLimit. It stays upright
// whatever its object's rotation. It is a collider too: bodies bump into it, rays hit it and it
// takes part in trigger pairs with its object's tag and layer.
#pragma once

#include "engine/physics/collider.h"

namespace glowplug {

class CharacterController final : public Collider {
  GLOWPLUG_COMPONENT(CharacterController)

 public:
  float height = 2;  // total, caps included; a change takes effect at once
  float radius = 0.5f;
  float stepOffset = 0.3f;  // highest step climbed without jumping
  float slopeLimit = 45;    // degrees; steeper surfaces act as walls
  float skinWidth = 0.08f;  // gap kept to surfaces so that sliding does not catch on them

  // Moves by `motion` (metres, world axes), sliding along obstacles. Does nothing while disabled.
  void Move(Vec3 motion);
  // Whether the last Move ended standing on something.
  bool isGrounded() const { return grounded_; }
  // What the last Move achieved, per second of the step it ran in.
  Vec3 velocity() const { return velocity_; }

  bool isCharacterController() const override { return true; }
  ShapeDesc fieldDesc() const override;

  static void reflect(Reflector<CharacterController>& r);

 private:
  friend class BulletWorld;
  bool grounded_ = false;
  Vec3 velocity_;
};

}  // namespace glowplug
