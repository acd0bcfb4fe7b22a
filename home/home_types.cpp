/*
 * Lists the home components for the registry, one entry per class. A new component needs both its
 * header above, because `add` is instantiated with the class itself, and its own line in the
 * function. The flat's fridge and the simple fridge are separate classes with an entry each, while
 * the door code they share is plain functions and has none.
 */
#include "home/home_types.h"

#include "engine/registry.h"
#include "home/advenced_curtain.h"
#include "home/advenced_door.h"
#include "home/advenced_drawer.h"
#include "home/bonfire_flicker.h"
#include "home/candle.h"
#include "home/chair.h"
#include "home/cottage_electrical_meter.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge.h"
#include "home/gas_heater.h"
#include "home/gas_stove.h"
#include "home/piano.h"
#include "home/simple_electrics.h"
#include "home/simple_fridge.h"
#include "home/simple_water_supply.h"
#include "home/single_door.h"
#include "home/sonya.h"
#include "home/valve_piper_rotator.h"
#include "home/water_supply.h"

namespace glowplug {

void registerHomeTypes(Registry& registry) {
  registry.add<FlatElectricalMeter>();
  registry.add<CottageElectricalMeter>();
  registry.add<SimpleElectrics>();
  registry.add<Fridge>();
  registry.add<Sonya>();
  registry.add<WaterSupply>();
  registry.add<SimpleWaterSupply>();
  registry.add<ValvePiperRotator>();
  registry.add<GasHeater>();
  registry.add<GasStove>();
  registry.add<Candle>();
  registry.add<BonfireFlicker>();
  registry.add<AdvencedDoor>();
  registry.add<SingleDoor>();
  registry.add<AdvencedDrawer>();
  registry.add<AdvencedCurtain>();
  registry.add<SimpleFridge>();
  registry.add<Piano>();
  registry.add<Chair>();
}

}  // namespace glowplug
