/*
 * Passes the car's component types to the caller's registry, one add call per type, so the
 * component headers are pulled in here while callers get by with a forward declaration of
 * Registry.
 */
#include "car/car_types.h"

#include "car/car_door.h"
#include "car/car_fluid_cans.h"
#include "car/car_parenter.h"
#include "car/diesel_can.h"
#include "car/fuel_hatch.h"
#include "car/hood_lid.h"
#include "car/marcedes_electrics.h"
#include "car/marcedes_interior_heater.h"
#include "car/marcedes_interior_light.h"
#include "car/marcedes_powertrain.h"
#include "car/paint_spray.h"
#include "car/pedal_return.h"
#include "car/screw_cap.h"
#include "car/trunk_lid.h"
#include "car/window_lifter.h"
#include "engine/registry.h"

namespace glowplug {

// Nothing here remembers an earlier call, so a second call on the same registry repeats every add.
// A new component type needs both its header included above and its own line here; the list is
// kept in alphabetical order.
void registerCarTypes(Registry& registry) {
  registry.add<CarDoor>();
  registry.add<CarFluidCans>();
  registry.add<CarParenter>();
  registry.add<DieselCan>();
  registry.add<FuelHatch>();
  registry.add<HoodLid>();
  registry.add<MarcedesElectrics>();
  registry.add<MarcedesInteriorHeater>();
  registry.add<MarcedesInteriorLight>();
  registry.add<MarcedesPowertrain>();
  registry.add<PaintSpray>();
  registry.add<PedalReturn>();
  registry.add<ScrewCap>();
  registry.add<TrunkLid>();
  registry.add<WindowLifter>();
}

}  // namespace glowplug
