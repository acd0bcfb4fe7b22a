#include "player/pick_up.h"

#include "core/missing_reference.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace glowplug {

void PickUp::onStart() {
  PhysBody = object().component<Rigidbody>();
  if (!PhysBody) reportMissingReference(*this, "PhysBody", "the object has no Rigidbody to carry");
}

// An object shown and taken within one frame (a part that a mounting point lets go straight into
// the hand) is taken before its start has found its body: it is looked up then.
void PickUp::Take() {
  if (!PhysBody) PhysBody = object().component<Rigidbody>();
  if (!PhysBody) return;
  if (PhysBody->useGravity) {
    hold();
  } else {
    release();
  }
}

void PickUp::Throw() {
  if (!PhysBody || !hand || object().parent() != hand) return;
  release();
  // A force over one step rather than an impulse, so a heavier object flies less far.
  PhysBody->AddForce(hand->forward() * throwing, ForceMode::Force);
}

void PickUp::hold() {
  if (!hand) return;
  PhysBody->useGravity = false;
  PhysBody->setFreezeRotation(true);
  PhysBody->constraints = RigidbodyConstraints::All;
  // A frozen body must not drift inside the hand; the world only stops new forces on frozen
  // axes, so the motion it had when taken is dropped here.
  PhysBody->setVelocity({0, 0, 0});
  PhysBody->setAngularVelocity({0, 0, 0});
  object().setParent(hand, true);
}

void PickUp::release() {
  PhysBody->useGravity = true;
  PhysBody->constraints = RigidbodyConstraints::None;
  PhysBody->setFreezeRotation(false);
  object().setParent(nullptr, true);
}

void PickUp::reflect(Reflector<PickUp>& r) {
  r.field("hand", &PickUp::hand)
      .required("the object cannot be taken")
      .hidden("throwing", &PickUp::throwing)
      .hidden("PhysBody", &PickUp::PhysBody);
  r.op<&PickUp::Take>("Take").op<&PickUp::Throw>("Throw");
}

}  // namespace glowplug
