/*
 * Mixes decaying sines and filtered noise into sample buffers, working in seconds outside and in
 * frames of `kRate` inside. A one-off sound starts as `blank`, collects partials and knocks that
 * add to what is there, and ends in `finished`. A loop either wraps its partials round the
 * buffer's end or is recorded too long and folded by `closeLoop`. Each random draw advances the
 * shared `Rng`, so the order of calls that take it is part of the sound: swapping two of them
 * changes both.
 */
#include "frontend/procedural_sound_synth.h"

#include <algorithm>
#include <cmath>

namespace glowplug::sound {

int framesOf(double seconds) {
  // Never below one frame, so `blank(0)` still holds a sample and `addWrapped` has a size to take
  // the remainder by.
  return std::max(1, static_cast<int>(std::lround(seconds * kRate)));
}

uint64_t seedOf(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (char c : name) {
    // Through unsigned char, because a plain char may be signed and would then spread its sign
    // over the upper bits.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

float Rng::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The top 24 bits are as many as a float holds exactly, so the largest result is just under 1
  // and cannot round up to it.
  return static_cast<float>(state_ >> 40) / static_cast<float>(1 << 24);
}

int Rng::below(int n) {
  return std::min(n - 1, static_cast<int>(uniform() * static_cast<float>(n)));
}

void OnePole::setCutoff(float cutoffHz) {
  a_ = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
}

void Resonator::tune(float hz, float bandwidthHz) {
  // The pole radius: a wider band gives a smaller `r` and a shorter ring. It stays below 1 while
  // the bandwidth is positive, which keeps the filter from growing. The past outputs are left
  // alone, so retuning in mid-sound continues the ring.
  const float r = std::exp(-kTwoPi * 0.5f * bandwidthHz / kRate);
  b1_ = 2 * r * std::cos(kTwoPi * hz / kRate);
  b2_ = -r * r;
  // Roughly unit gain at the centre, whatever the bandwidth.
  gain_ = (1 - r * r) * 0.5f;
}

float Resonator::operator()(float x) {
  const float y = gain_ * x + b1_ * y1_ + b2_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return y;
}

float strike(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With `attack` 0 this line is never reached, so nothing divides by zero. With attack 0.01 and
  // decay 0.2, t = 0.005 gives 0.5 and t = 0.21 gives 1/e, about 0.37.
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float window(double t, double length, double fade) {
  if (t < 0 || t > length) return 0;
  const double edge = std::min(t, length - t);
  return edge >= fade ? 1.0f : static_cast<float>(edge / fade);
}

void addPartial(Samples& s, double start, double seconds, float hz, float amp, double attack,
                double decay, bool wrap) {
  const long first = std::lround(start * kRate);
  const long count = std::lround(seconds * kRate);
  const long n = static_cast<long>(s.size());
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float v = amp * strike(t, attack, decay) * std::sin(kTwoPi * hz * static_cast<float>(t));
    if (wrap) {
      addWrapped(s, first + i, v);
    } else if (first + i >= 0 && first + i < n) {
      s[static_cast<size_t>(first + i)] += v;
    }
  }
}

void addKnock(Samples& s, Rng& rng, double start, float hz, float bandwidth, float amp,
              double decay, bool wrap) {
  Resonator body(hz, bandwidth);
  const long first = std::lround(start * kRate);
  // After six decays the envelope is down to e^-6, about 0.0025, so stopping there cuts off next
  // to nothing.
  const long count = std::lround(decay * 6 * kRate);
  const long n = static_cast<long>(s.size());
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The envelope shapes the noise going in, not the output, so the resonator goes on ringing
    // after the hit has died away.
    const float v = amp * 4 * body(rng.white() * strike(t, 0.0005, decay));
    if (wrap) {
      addWrapped(s, first + i, v);
    } else if (first + i >= 0 && first + i < n) {
      s[static_cast<size_t>(first + i)] += v;
    }
  }
}

float loopableHz(float hz, double seconds) {
  // For 440.3 Hz over 2 s, 880.6 cycles round to 881, giving 440.5 Hz. The floor of one cycle
  // keeps a very low tone from becoming 0 Hz.
  return static_cast<float>(std::max(1.0, std::round(hz * seconds)) / seconds);
}

double secondsOf(const Samples& s) {
  return static_cast<double>(s.size()) / kRate;
}

// The harmonics come from one sine and cosine by the recurrence
// sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x): many sounds use this at every sample.
float buzz(double cycles, int harmonics) {
  // Whole cycles are dropped while still in double, so a long-running phase keeps its precision as
  // a float.
  const float x = kTwoPi * static_cast<float>(cycles - std::floor(cycles));
  const float twoCos = 2 * std::cos(x);
  float previous = 0, current = std::sin(x), sum = current;
  for (int k = 2; k <= harmonics; ++k) {
    const float next = twoCos * current - previous;
    previous = current;
    current = next;
    sum += current / static_cast<float>(k);
  }
  return sum;
}

Samples noiseBedLoop(Rng& rng, int frames, float hz, float bandwidth, float amp) {
  const int tail = std::min(frames / 4, framesOf(0.1));
  Samples s(static_cast<size_t>(frames + tail));
  Resonator band(hz, bandwidth);
  for (float& v : s) v = amp * band(rng.white());
  closeLoop(s, frames);
  return s;
}

void closeLoop(Samples& s, int loopFrames) {
  const int tail = static_cast<int>(s.size()) - loopFrames;
  for (int i = 0; i < tail; ++i) {
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail);
    const float in = std::sin(x * kTwoPi / 4);
    const float out = std::cos(x * kTwoPi / 4);
    const auto head = static_cast<size_t>(i);
    s[head] = s[head] * in + s[static_cast<size_t>(loopFrames + i)] * out;
  }
  s.resize(static_cast<size_t>(loopFrames));
}

void normalize(Samples& s, float peak) {
  float most = 0;
  for (float v : s) most = std::max(most, std::fabs(v));
  if (most < 1e-9f) return;
  const float k = peak / most;
  for (float& v : s) v *= k;
}

void fadeEnds(Samples& s, double fadeSeconds) {
  // At most half the buffer each, so the two fades never overlap in a very short sound.
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(framesOf(fadeSeconds)));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

Samples blank(double length) {
  return Samples(static_cast<size_t>(framesOf(length)), 0.0f);
}

Samples finished(Samples s, float peak, double fadeSeconds) {
  // Fading first means a loud sample at the very edge cannot set the scale, and the finished sound
  // really reaches `peak`.
  fadeEnds(s, fadeSeconds);
  normalize(s, peak);
  return s;
}

}  // namespace glowplug::sound
