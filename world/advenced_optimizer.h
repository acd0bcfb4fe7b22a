// A visibility zone that also switches mesh drawing: its objects are active, and its meshes
// drawn, only while the player is inside the zone's trigger volume. The meshes' objects stay
// active while hidden, so whatever else they carry (a collider, a sound) keeps working.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Renderer;

class AdvencedOptimizer : public Component {
  GLOWPLUG_COMPONENT(AdvencedOptimizer)

 private:
  int LenthOfObjects = 0;  // loop index over Objects; their count after each pass
  int LenthOfMeshes = 0;   // loop index over Meshes; their count after each pass

 public:
  std::string TagName = "Player";     // tag of the body that opens the zone
  std::vector<SceneObject*> Objects;  // shown only while the player is inside
  std::vector<Renderer*> Meshes;      // drawn only while the player is inside

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<AdvencedOptimizer>& r);

 private:
  void showContents(bool shown);
};

}  // namespace glowplug
