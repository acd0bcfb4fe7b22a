// A chair: while the player stands in its trigger volume they sit, and the on-screen jump and
// sit buttons are hidden.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class PlayerMovement;
class SceneObject;

class Chair : public Component {
  GLOWPLUG_COMPONENT(Chair)

 public:
  SceneObject* JumpButton = nullptr;         // the on-screen jump button
  SceneObject* SitButton = nullptr;          // the on-screen sit button
  PlayerMovement* playerMovement = nullptr;  // the player's walker, lowered while seated

  static void reflect(Reflector<Chair>& r);

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void seat(bool seated);
};

}  // namespace glowplug
