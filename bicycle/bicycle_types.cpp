#include "bicycle/bicycle_types.h"

#include "engine/registry.h"

namespace glowplug {

void registerBicycleTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
}

}  // namespace glowplug
