// Marks a mounting point or part the install button can use.
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class InstallControl : public Component {
  GLOWPLUG_COMPONENT(InstallControl)

 public:
  ActionList isInstall;  // fired by the install button

  static void reflect(Reflector<InstallControl>& r) {
    r.field("isInstall", &InstallControl::isInstall);
  }
};

}  // namespace glowplug
