// How fast a voice plays for a source's pitch. Most play at the pitch itself; the taxi's engine
// and exhaust loops are firing pulses, so their speed follows the engine speed the powertrain's
// pitch stands for (its pitch runs from a minimum at 0 rpm to a maximum at MaxRPM).
#pragma once

#include <map>

namespace glowplug {

class AudioSource;
class Scene;

struct SpeedOfPitch {
  double perPitch = 1;
  double offset = 0;
  float operator()(float pitch) const;
};

// The engine-driven sources of the scene and their speed mapping.
std::map<const AudioSource*, SpeedOfPitch> engineDrivenSources(const Scene& scene);

}  // namespace glowplug
