#include "home/home_types.h"

#include "engine/registry.h"
#include "home/bonfire_flicker.h"
#include "home/candle.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge.h"
#include "home/gas_heater.h"
#include "home/gas_stove.h"
#include "home/simple_water_supply.h"
#include "home/sonya.h"
#include "home/valve_piper_rotator.h"
#include "home/water_supply.h"

namespace glowplug {

void registerHomeTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
  registry.add<FlatElectricalMeter>();
  registry.add<Fridge>();
  registry.add<Sonya>();
  registry.add<WaterSupply>();
  registry.add<SimpleWaterSupply>();
  registry.add<ValvePiperRotator>();
  registry.add<GasHeater>();
  registry.add<GasStove>();
  registry.add<Candle>();
  registry.add<BonfireFlicker>();
}

}  // namespace glowplug
