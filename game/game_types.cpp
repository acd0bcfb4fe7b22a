#include "game/game_types.h"

#include "car/car_types.h"
#include "economy/economy_types.h"
#include "engine/registry.h"
#include "menus/menus_types.h"
#include "player/player_types.h"
#include "taxi/taxi_types.h"
#include "world/world_types.h"

namespace glowplug {

void registerGameTypes(Registry& registry) {
  // Each subsystem adds its components here as it is built.
  registerPlayerTypes(registry);
  registerCarTypes(registry);
  registerMenusTypes(registry);
  registerEconomyTypes(registry);
  registerTaxiTypes(registry);
  registerWorldTypes(registry);
}

void registerAllTypes(Registry& registry) {
  registerEngineTypes(registry);
  registerGameTypes(registry);
}

}  // namespace glowplug
