// The building blocks the procedural sounds are made of: a seeded noise source, simple filters,
// envelopes, and buffers that are written around their end so a loop has no seam.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glowplug::sound {

constexpr int kRate = 48000;  // every generated sound is mono at the mixer's rate
constexpr float kTwoPi = 6.28318530717958647692f;

using Samples = std::vector<float>;

int framesOf(double seconds);
// A stable seed per clip name, so every run makes the same sound.
uint64_t seedOf(std::string_view name);

// xorshift: cheap, deterministic and good enough for noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
  float uniform();  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  float white() { return uniform() * 2 - 1; }
  int below(int n);  // [0, n)
  bool chance(float p) { return uniform() < p; }

 private:
  uint64_t state_;
};

// One-pole low-pass; `highPass` gives what the low-pass takes away.
class OnePole {
 public:
  explicit OnePole(float cutoffHz = 1000) { setCutoff(cutoffHz); }
  void setCutoff(float cutoffHz);
  float lowPass(float x) { return z_ += a_ * (x - z_); }
  float highPass(float x) { return x - lowPass(x); }

 private:
  float a_ = 0, z_ = 0;
};

// Two-pole resonator around a centre frequency: formants, body modes, band-passed noise.
class Resonator {
 public:
  Resonator() = default;
  Resonator(float hz, float bandwidthHz) { tune(hz, bandwidthHz); }
  void tune(float hz, float bandwidthHz);
  float operator()(float x);

 private:
  float b1_ = 0, b2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

// Rises over `attack` seconds, then falls by e every `decay` seconds; 0 before the start.
float strike(double t, double attack, double decay);
// 0 to 1 and back: linear fades of `fade` seconds at both ends of `length`.
float window(double t, double length, double fade);

// Adds `value` at frame `i`, wrapping around the buffer's end (for seamless loops).
inline void addWrapped(Samples& s, long i, float value) {
  const long n = static_cast<long>(s.size());
  s[static_cast<size_t>(((i % n) + n) % n)] += value;
}
// A decaying sine partial starting at `start` seconds, written around the end when `wrap`.
void addPartial(Samples& s, double start, double seconds, float hz, float amp, double attack,
                double decay, bool wrap);
// A decaying band of noise: knocks, taps, thuds, clicks.
void addKnock(Samples& s, Rng& rng, double start, float hz, float bandwidth, float amp,
              double decay, bool wrap);

// A whole number of cycles of `hz` in `seconds`, so a tone closes its loop.
float loopableHz(float hz, double seconds);
double secondsOf(const Samples& s);
// Harmonics 1..n falling as 1/k: a buzzy, saw-like tone, from its phase counted in cycles.
float buzz(double cycles, int harmonics);
// Band-passed noise made a little longer than `frames` and folded into a seamless loop.
Samples noiseBedLoop(Rng& rng, int frames, float hz, float bandwidth, float amp);
// Noise whose loudness follows `envelope(t)`, through a band.
template <class Envelope>
void addNoise(Samples& s, Rng& rng, float hz, float bandwidth, float amp, Envelope envelope) {
  Resonator band(hz, bandwidth);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] += amp * band(rng.white()) * envelope(static_cast<double>(i) / kRate);
  }
}

// Folds the `tail` frames past `loopFrames` over the start with an equal-power crossfade and
// cuts the buffer to `loopFrames`: the last sample then runs straight into the first.
void closeLoop(Samples& s, int loopFrames);
// Scales so the loudest sample is `peak` (silence stays silent).
void normalize(Samples& s, float peak);
// Short fades at both ends so a one-off sound starts and ends at zero.
void fadeEnds(Samples& s, double fadeSeconds);
// `length` seconds of silence to draw a sound into.
Samples blank(double length);
// A one-off sound that starts and ends at zero, at a level that sits well with the others.
Samples finished(Samples s, float peak, double fadeSeconds = 0.003);

// Equal temperament, A4 (note 69) at 440 Hz.
inline float noteHz(int midiNote) {
  return 440.0f * static_cast<float>(std::exp2((midiNote - 69) / 12.0));
}

}  // namespace glowplug::sound
