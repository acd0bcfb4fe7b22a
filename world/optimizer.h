// A visibility zone round an interior: its objects are active only while the player is inside
// the zone's trigger volume, so a room full of things costs nothing to draw from the street.
// Until the player first enters or leaves, the objects stay as the scene data left them.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Optimizer : public Component {
  GLOWPLUG_COMPONENT(Optimizer)

 private:
  int ObjectsArray = 0;  // loop index over objects; their count after each pass

 public:
  std::string PlayerTag = "Player";   // tag of the body that opens the zone
  std::vector<SceneObject*> objects;  // shown only while the player is inside

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<Optimizer>& r);

 private:
  void showObjects(bool shown);
};

}  // namespace glowplug
