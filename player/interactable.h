// Marks an object the interact button can use; the scene data wires the list to what it does.
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Interactable : public Component {
  GLOWPLUG_COMPONENT(Interactable)

 public:
  ActionList onInteract;  // fired by the interact button while the player looks at this object

  static void reflect(Reflector<Interactable>& r) {
    r.field("onInteract", &Interactable::onInteract);
  }
};

}  // namespace glowplug
