/*
 * Fills a Registry by calling each subsystem's own register function. registerAllTypes is the full
 * set, with the engine's types first, then the game's, then their texts; registerGameTypes alone
 * adds neither engine types nor texts.
 */
#include "game/game_types.h"

#include "bicycle/bicycle_types.h"
#include "car/car_types.h"
#include "economy/economy_types.h"
#include "engine/registry.h"
#include "game/type_docs.h"
#include "home/home_types.h"
#include "media/media_types.h"
#include "menus/menus_types.h"
#include "player/player_types.h"
#include "taxi/taxi_types.h"
#include "traffic/traffic_types.h"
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
  registerHomeTypes(registry);
  registerMediaTypes(registry);
  registerTrafficTypes(registry);
  registerBicycleTypes(registry);
}

void registerAllTypes(Registry& registry) {
  registerEngineTypes(registry);
  registerGameTypes(registry);
  // Comes last because the texts describe types that the two calls above have registered.
  documentTypes(registry);
}

}  // namespace glowplug
