// Marks an object the up and down buttons can turn (a knob, a volume, a valve).
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Turner : public Component {
  GLOWPLUG_COMPONENT(Turner)

 public:
  ActionList Up;    // fired by the up button
  ActionList Down;  // fired by the down button

  static void reflect(Reflector<Turner>& r) {
    r.field("Up", &Turner::Up).field("Down", &Turner::Down);
  }
};

}  // namespace glowplug
