#include "game/game_types.h"

#include "engine/registry.h"
#include "menus/menus_types.h"
#include "player/player_types.h"

namespace glowplug {

void registerGameTypes(Registry& registry) {
  // Each subsystem adds its components here as it is built.
  registerPlayerTypes(registry);
  registerMenusTypes(registry);
}

void registerAllTypes(Registry& registry) {
  registerEngineTypes(registry);
  registerGameTypes(registry);
}

}  // namespace glowplug
