/*
 * Adds the five taxi component types to the registry the caller passes in, and keeps no state of
 * its own.
 */
#include "taxi/taxi_types.h"

#include "engine/registry.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/subtitles_system.h"
#include "taxi/ta68.h"
#include "taxi/taxi_drop_zone.h"
#include "taxi/taxi_take_zone.h"

namespace glowplug {

void registerTaxiTypes(Registry& registry) {
  registry.add<SubtitlesSystem>();
  registry.add<PhoneProcessingUnit>();
  // Neither passenger zone refers to this type.
  registry.add<TA68>();
  registry.add<TaxiTakeZone>();
  registry.add<TaxiDropZone>();
}

}  // namespace glowplug
