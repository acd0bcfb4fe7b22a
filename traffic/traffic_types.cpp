#include "traffic/traffic_types.h"

#include "engine/registry.h"
#include "traffic/chaser.h"
#include "traffic/traffic_ai.h"
#include "traffic/traffic_way_points.h"

namespace glowplug {

void registerTrafficTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
  registry.add<TrafficAI>();
  registry.add<Chaser>();
  registry.add<TrafficWayPoints>();
}

}  // namespace glowplug
