/*
 * Registers the track list as a required field for scenes to fill.
 */
#include "media/tape.h"

#include "engine/audio_clip.h"

namespace glowplug {

void Tape::reflect(Reflector<Tape>& r) {
  r.field("tracks", &Tape::tracks).required("the cassette player refuses the tape");
}

}  // namespace glowplug
