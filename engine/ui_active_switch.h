// Shows and hides an object from scene wiring: buttons can only call operations without
// arguments, so opening a panel or closing it goes through one of these.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene_object.h"

namespace glowplug {

class ActiveSwitch : public Component {
  GLOWPLUG_COMPONENT(ActiveSwitch)

 public:
  SceneObject* target = nullptr;  // the object shown and hidden

  void Show() {
    if (target) target->setActive(true);
  }
  void Hide() {
    if (target) target->setActive(false);
  }
  void Toggle() {
    if (target) target->setActive(!target->activeSelf());
  }

  static void reflect(Reflector<ActiveSwitch>& r) {
    r.field("target", &ActiveSwitch::target);
    r.op<&ActiveSwitch::Show>("Show").op<&ActiveSwitch::Hide>("Hide").op<&ActiveSwitch::Toggle>(
        "Toggle");
  }
};

}  // namespace glowplug
