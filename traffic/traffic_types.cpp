/*
 * Adds five traffic component classes to the caller's registry and keeps no state itself; each
 * class needs its header included here and its own add call.
 */
#include "traffic/traffic_types.h"

#include "engine/registry.h"
#include "traffic/chaser.h"
#include "traffic/traffic_ai.h"
#include "traffic/traffic_way_points.h"
#include "traffic/trafficker_ai.h"
#include "traffic/trafficker_chase.h"

namespace glowplug {

void registerTrafficTypes(Registry& registry) {
  registry.add<TrafficAI>();
  registry.add<Chaser>();
  registry.add<TrafficWayPoints>();
  registry.add<TraffickerAI>();
  registry.add<TraffickerChase>();
}

}  // namespace glowplug
