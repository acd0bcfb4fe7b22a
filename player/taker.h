// Marks an object the take and throw buttons can use; usually wired to the object's PickUp.
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Taker : public Component {
  GLOWPLUG_COMPONENT(Taker)

 public:
  ActionList isTake;   // fired by the take button
  ActionList isThrow;  // fired by the throw button

  static void reflect(Reflector<Taker>& r) {
    r.field("isTake", &Taker::isTake).field("isThrow", &Taker::isThrow);
  }
};

}  // namespace glowplug
