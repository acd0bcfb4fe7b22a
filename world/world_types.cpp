/*
 * Adds the clocks, zones, weather, figure, atlas and sleep components to the registry the caller
 * passes in, one call per type, and keeps no state of its own.
 */
#include "world/world_types.h"

#include "engine/registry.h"
#include "world/advenced_optimizer.h"
#include "world/day_cycle.h"
#include "world/day_night_cycle.h"
#include "world/non_wind_zone.h"
#include "world/npc_body_rotator.h"
#include "world/npc_hand_mover.h"
#include "world/npc_head_rotator.h"
#include "world/optimizer.h"
#include "world/road_atals_opener.h"
#include "world/sleeper.h"
#include "world/sleeping_system.h"
#include "world/snow.h"

namespace glowplug {

void registerWorldTypes(Registry& registry) {
  // Each type is named as a template argument, so its header is included above; a further
  // component needs both an include and a line here.
  registry.add<DayCycle>();
  registry.add<DayNightCycle>();
  registry.add<Optimizer>();
  registry.add<AdvencedOptimizer>();
  registry.add<NonWindZone>();
  registry.add<Snow>();
  registry.add<NPCBodyRotator>();
  registry.add<NPCHandMover>();
  registry.add<NPCHeadRotator>();
  registry.add<RoadAtalsOpener>();
  registry.add<Sleeper>();
  registry.add<SleepingSystem>();
}

}  // namespace glowplug
