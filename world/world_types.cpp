#include "world/world_types.h"

#include "engine/registry.h"
#include "world/day_cycle.h"
#include "world/day_night_cycle.h"

namespace glowplug {

void registerWorldTypes(Registry& registry) {
  registry.add<DayCycle>();
  registry.add<DayNightCycle>();
}

}  // namespace glowplug
