/*
 * Hands each menu component class to the caller's registry by type, so every class added here
 * needs its header included above.
 */
#include "menus/menus_types.h"

#include "engine/registry.h"
#include "menus/airfield_setup.h"
#include "menus/fps_meter.h"
#include "menus/menu_setup.h"
#include "menus/setup.h"
#include "menus/warning.h"

namespace glowplug {

void registerMenusTypes(Registry& registry) {
  registry.add<Warning>();
  registry.add<MenuSetup>();
  registry.add<AirfieldSetup>();
  registry.add<Setup>();
  registry.add<FPS_meter>();
}

}  // namespace glowplug
