// A cassette tape: a carriable object tagged "Cassette" whose tracks the car's cassette player
// plays once the tape has dropped into its slot. It only holds the tracks, in order.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;

class Tape : public Component {
  GLOWPLUG_COMPONENT(Tape)

 public:
  std::vector<AudioClip*> tracks;  // the tape's tracks in order; the player starts at the first

  static void reflect(Reflector<Tape>& r);
};

}  // namespace glowplug
