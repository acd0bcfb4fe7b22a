#include "home/home_types.h"

#include "engine/registry.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge.h"
#include "home/sonya.h"

namespace glowplug {

void registerHomeTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
  registry.add<FlatElectricalMeter>();
  registry.add<Fridge>();
  registry.add<Sonya>();
}

}  // namespace glowplug
