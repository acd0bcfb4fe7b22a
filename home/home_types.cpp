#include "home/home_types.h"

#include "engine/registry.h"

namespace glowplug {

void registerHomeTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
}

}  // namespace glowplug
