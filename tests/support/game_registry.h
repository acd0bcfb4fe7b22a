// Every component type the game registers (the engine's and the game's), made once for the
// whole test binary, for tests that only read it (parsing scripts, running the command line).
#pragma once

#include "engine/registry.h"
#include "game/game_types.h"

namespace glowplug::test {

inline const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerAllTypes(r);
    return r;
  }();
  return registry;
}

}  // namespace glowplug::test
