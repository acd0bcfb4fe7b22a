#include "frontend/audio_engine_speed.h"

#include <algorithm>
#include <cmath>

#include "car/marcedes_powertrain.h"
#include "engine/scene.h"
#include "frontend/procedural_sound.h"

namespace glowplug {
namespace {

// rpm = (pitch - minPitch) / (maxPitch - minPitch) * maxRpm, and the loop fires at
// kEngineLoopRpm at speed 1. A flat pitch range carries no engine speed: plain pitch then.
SpeedOfPitch rpmMapping(float minPitch, float maxPitch, float maxRpm) {
  const double span = static_cast<double>(maxPitch) - minPitch;
  if (std::fabs(span) < 1e-6 || maxRpm <= 0) return {};
  const double perPitch = maxRpm / (span * kEngineLoopRpm);
  return {perPitch, -minPitch * perPitch};
}

}  // namespace

float SpeedOfPitch::operator()(float pitch) const {
  return static_cast<float>(std::max(0.0, perPitch * std::fabs(pitch) + offset));
}

std::map<const AudioSource*, SpeedOfPitch> engineDrivenSources(const Scene& scene) {
  std::map<const AudioSource*, SpeedOfPitch> out;
  for (const Component* c : scene.components()) {
    const auto* car = dynamic_cast<const MarcedesPowertrain*>(c);
    if (!car) continue;
    if (car->EngineSource) {
      out[car->EngineSource] = rpmMapping(car->EngineMinPitch, car->EngineMaxPitch, car->MaxRPM);
    }
    if (car->ExhaustSource) {
      out[car->ExhaustSource] = rpmMapping(car->ExhaustMinPitch, car->ExhaustMaxPitch, car->MaxRPM);
    }
  }
  return out;
}

}  // namespace glowplug
