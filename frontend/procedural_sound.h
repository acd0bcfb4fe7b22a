// Sounds made in code for clips that have no file: each clip name gets a sound that fits what the
// game uses it for (the diesel's firing, a door's thud, a phone ringing, a radio station's tune).
// The same name always gives the same samples.
#pragma once

#include <string_view>
#include <vector>

namespace glowplug {

struct ProceduralSound {
  std::vector<float> samples;  // mono, AudioMixer::kSampleRate
  // The buffer runs seamlessly from its last sample into its first, so a clip longer than the
  // buffer (or a looping source) plays it round and round.
  bool loops = false;
};

// The engine loops are made at this engine speed; a voice's playback speed scales their firing.
constexpr double kEngineLoopRpm = 1000;

ProceduralSound proceduralSound(std::string_view clipName, double lengthSeconds);

}  // namespace glowplug
