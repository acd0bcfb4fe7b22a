// Something the player can carry: Take toggles between in the hand and loose, Throw lets go with
// a push along the hand's forward direction. Whether it is held is read from its body's gravity,
// which is off exactly while it hangs in the hand.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Rigidbody;

class PickUp : public Component {
  GLOWPLUG_COMPONENT(PickUp)

 public:
  SceneObject* hand = nullptr;    // holding point; a held object is its child
  float throwing = 1500;          // force of a throw, newtons, applied over one physics step
  Rigidbody* PhysBody = nullptr;  // the object's own body, found at start

  void onStart() override;

  void Take();
  void Throw();

  static void reflect(Reflector<PickUp>& r);

 private:
  void hold();
  void release();
};

}  // namespace glowplug
