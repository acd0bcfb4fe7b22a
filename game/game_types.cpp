#include "game/game_types.h"

#include "engine/registry.h"

namespace glowplug {

void registerGameTypes(Registry& /*registry*/) {
  // Each subsystem adds its components here as it is built.
}

void registerAllTypes(Registry& registry) {
  registerEngineTypes(registry);
  registerGameTypes(registry);
}

}  // namespace glowplug
