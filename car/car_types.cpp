#include "car/car_types.h"

#include "car/car_fluid_cans.h"
#include "car/car_parenter.h"
#include "car/diesel_can.h"
#include "car/marcedes_electrics.h"
#include "car/marcedes_powertrain.h"
#include "car/paint_spray.h"
#include "engine/registry.h"

namespace glowplug {

void registerCarTypes(Registry& registry) {
  registry.add<CarFluidCans>();
  registry.add<CarParenter>();
  registry.add<DieselCan>();
  registry.add<MarcedesElectrics>();
  registry.add<MarcedesPowertrain>();
  registry.add<PaintSpray>();
}

}  // namespace glowplug
