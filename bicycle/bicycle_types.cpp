/*
 * Adds Bicycle, the only component type registered here, to the caller's registry.
 */
#include "bicycle/bicycle_types.h"

#include "bicycle/bicycle.h"
#include "engine/registry.h"

namespace glowplug {

void registerBicycleTypes(Registry& registry) {
  registry.add<Bicycle>();
}

}  // namespace glowplug
