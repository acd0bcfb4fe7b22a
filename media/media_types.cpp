/*
 * Adds the radios, the television unit and the cassette and audio players to the registry it is
 * given, one call per component type; a further type takes an include and a call.
 */
#include "media/media_types.h"

#include "engine/registry.h"
#include "media/audio_player.h"
#include "media/cassette_reader.h"
#include "media/khz308.h"
#include "media/kilohertz209.h"
#include "media/kilohertz_controls.h"
#include "media/stryi201.h"
#include "media/tape.h"
#include "media/telly_unit.h"

namespace glowplug {

void registerMediaTypes(Registry& registry) {
  registry.add<KHz308>();
  registry.add<Kilohertz209>();
  registry.add<Stryi201>();
  registry.add<KilohertzControls>();
  registry.add<TellyUnit>();
  registry.add<CassetteReader>();
  registry.add<Tape>();
  registry.add<AudioPlayer>();
}

}  // namespace glowplug
