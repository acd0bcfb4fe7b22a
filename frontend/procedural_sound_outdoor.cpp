// Outdoors: birds, bells, weather, the bicycle, feet and the shop's till.
#include <algorithm>
#include <cmath>

#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

// A sine sweeping from `fromHz` to `toHz`, shaped like a bird's note.
void addChirp(Samples& s, double start, double seconds, float fromHz, float toHz, float amp) {
  double cycles = 0;
  const long first = std::lround(start * kRate);
  const int count = framesOf(seconds);
  for (int i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / count;
    cycles += (fromHz + (toHz - fromHz) * x) / kRate;
    const float env = static_cast<float>(std::sin(x * kTwoPi / 2));
    addWrapped(s, first + i,
               amp * env * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))));
  }
}

// A bell's partials: hum, prime, tierce, quint, nominal, each dying at its own rate.
void addBellStrike(Samples& s, double start, float hz, float amp) {
  struct Partial {
    float ratio, level;
    double decay;
  };
  constexpr Partial kPartials[] = {{0.5f, 0.5f, 3.0}, {1.0f, 0.8f, 2.0},  {1.2f, 0.5f, 1.5},
                                   {1.5f, 0.3f, 1.2}, {2.0f, 0.6f, 0.9},  {2.67f, 0.25f, 0.6},
                                   {3.0f, 0.2f, 0.5}, {4.2f, 0.12f, 0.35}};
  for (const Partial& p : kPartials) {
    addPartial(s, start, p.decay * 5, hz * p.ratio, amp * p.level, 0.002, p.decay, false);
  }
}

}  // namespace

// Sparrows: bursts of short chirps, several birds at their own pitches.
Samples sparrowsLoop(Rng& rng, double length) {
  Samples s = blank(std::clamp(length, 2.0, 12.0));
  const double seconds = secondsOf(s);
  for (int bird = 0; bird < 3; ++bird) {
    const float voice = rng.range(3200, 5200);
    for (double t = rng.range(0, 1); t < seconds; t += rng.range(0.6f, 1.8f)) {
      const int notes = 2 + rng.below(5);
      for (int n = 0; n < notes; ++n) {
        const float from = voice * rng.range(0.85f, 1.15f);
        addChirp(s, t + n * 0.09, rng.range(0.03f, 0.07f), from, from * rng.range(0.7f, 1.3f),
                 rng.range(0.2f, 0.5f));
      }
    }
  }
  normalize(s, 0.6f);
  return s;
}

// A crow: a few rough, nasal caws.
Samples crowCaws(Rng& rng, double length) {
  Samples s = blank(length);
  const int caws = 2 + rng.below(2);
  const double step = std::min(0.5, length / (caws + 1));
  for (int k = 0; k < caws; ++k) {
    const double start = 0.05 + k * step;
    double cycles = 0;
    Resonator nasal(1400, 600);
    for (int i = 0; i < framesOf(0.3); ++i) {
      const double t = static_cast<double>(i) / kRate;
      cycles += (520 - 200 * t) * (1 + 0.02 * rng.white()) / kRate;
      const long at = std::lround(start * kRate) + i;
      if (at >= static_cast<long>(s.size())) break;
      s[static_cast<size_t>(at)] += nasal(buzz(cycles, 14)) * window(t, 0.3, 0.05);
    }
  }
  return finished(s, 0.7f);
}

// The church bell tolling the hour: `strikes` strokes spaced to fill the clip.
Samples churchBell(Rng& rng, double length, int strikes) {
  Samples s = blank(length);
  const float hz = rng.range(290, 330);
  const double step = std::clamp((length - 2.5) / std::max(1, strikes - 1), 0.3, 1.6);
  for (int k = 0; k < strikes; ++k) addBellStrike(s, 0.01 + k * step, hz, 0.6f);
  return finished(s, 0.8f);
}

// Wind: low noise that swells and falls.
Samples windLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(length, 2.0, 10.0));
  Samples s = noiseBedLoop(rng, frames, 400, 500, 1.0f);
  const float gust = loopableHz(0.3f, secondsOf(s));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] *= 0.6f + 0.4f * std::sin(kTwoPi * gust * static_cast<float>(i) / kRate);
  }
  normalize(s, 0.5f);
  return s;
}

// Rain: a hiss with countless little drops.
Samples rainLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(length, 2.0, 10.0));
  Samples s = noiseBedLoop(rng, frames, 4000, 6000, 0.3f);
  const double seconds = secondsOf(s);
  for (double t = 0; t < seconds; t += rng.range(0.002f, 0.02f)) {
    addKnock(s, rng, t, rng.range(2000, 7000), 2000, rng.range(0.05f, 0.3f), 0.001, true);
  }
  normalize(s, 0.5f);
  return s;
}

// Night in town: a distant low hum of the town with now and then a cricket.
Samples nightAmbienceLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(length, 2.0, 10.0));
  Samples s = noiseBedLoop(rng, frames, 150, 200, 1.0f);
  const double seconds = secondsOf(s);
  for (double t = rng.range(0, 1); t < seconds; t += rng.range(0.8f, 2.0f)) {
    for (int k = 0; k < 3; ++k) addChirp(s, t + k * 0.05, 0.03, 4300, 4300, 0.04f);
  }
  normalize(s, 0.35f);
  return s;
}

// Riding: the freewheel's ticking and the tyres on the road.
Samples bicycleRideLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(length, 1.0, 6.0));
  Samples s = noiseBedLoop(rng, frames, 500, 800, 0.4f);
  const double seconds = secondsOf(s);
  const int ticks = static_cast<int>(std::lround(seconds * 12));
  for (int k = 0; k < ticks; ++k)
    addKnock(s, rng, k * seconds / ticks, 3500, 1200, 0.3f, 0.0015, true);
  normalize(s, 0.6f);
  return s;
}

// A bicycle bell: two quick dings of a small bright bell.
Samples bicycleBell(Rng& rng, double length) {
  Samples s = blank(length);
  const float hz = rng.range(2300, 2500);
  for (double start : {0.0, 0.18}) {
    addPartial(s, start, length - start, hz, 0.5f, 0.001, 0.3, false);
    addPartial(s, start, length - start, hz * 2.76f, 0.25f, 0.001, 0.15, false);
    addPartial(s, start, length - start, hz * 5.4f, 0.1f, 0.001, 0.08, false);
  }
  return finished(s, 0.8f);
}

// Walking: a soft heel-and-toe every half second.
Samples footstepsLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(std::round(length), 1.0, 4.0));
  Samples s(static_cast<size_t>(frames), 0.0f);
  const double seconds = secondsOf(s);
  for (double t = 0; t < seconds - 0.01; t += 0.5) {
    addKnock(s, rng, t, 120, 80, 0.8f, 0.02, true);
    addKnock(s, rng, t + 0.05, 900, 1000, 0.3f, 0.008, true);
  }
  normalize(s, 0.6f);
  return s;
}

// The till: a key's beep, the drawer sliding out and its bell.
Samples cashRegister(Rng& rng, double length) {
  Samples s = blank(length);
  addKnock(s, rng, 0.01, 1200, 600, 0.4f, 0.004, false);
  addNoise(s, rng, 900, 900, 0.3f, [&](double t) { return window(t - 0.05, 0.3, 0.05); });
  addPartial(s, 0.3, length - 0.3, 2900, 0.6f, 0.001, 0.4, false);
  addPartial(s, 0.3, length - 0.3, 2900 * 2.4f, 0.2f, 0.001, 0.2, false);
  return finished(s, 0.8f);
}

}  // namespace glowplug::sound
