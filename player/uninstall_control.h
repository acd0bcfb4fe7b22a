// Marks an installed part the uninstall button can take off.
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class UninstallControl : public Component {
  GLOWPLUG_COMPONENT(UninstallControl)

 public:
  ActionList isUninstall;  // fired by the uninstall button

  static void reflect(Reflector<UninstallControl>& r) {
    r.field("isUninstall", &UninstallControl::isUninstall);
  }
};

}  // namespace glowplug
