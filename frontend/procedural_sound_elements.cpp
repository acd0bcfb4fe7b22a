// Water, gas and fire: mostly shaped noise, with bubbles, pops and crackles on top.
#include <algorithm>
#include <cmath>

#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

// A bubble: a short sine gliding up as it closes.
void addBubble(Samples& s, Rng& rng, double start, float amp, bool wrap) {
  const float hz = rng.range(400, 1400);
  const long first = std::lround(start * kRate);
  const int count = framesOf(0.03);
  double cycles = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    cycles += hz * (1 + 8 * t) / kRate;
    const float v = amp * strike(t, 0.001, 0.008) *
                    std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0)));
    if (wrap) {
      addWrapped(s, first + i, v);
    } else if (first + i < static_cast<long>(s.size())) {
      s[static_cast<size_t>(first + i)] += v;
    }
  }
}

// Loops are made longer, folded closed, and never more than a few seconds.
int loopFrames(double length, double most) {
  return framesOf(std::clamp(length, 1.0, most));
}

}  // namespace

// A tap or valve handle turning: a squeak and a knock.
Samples tapValve(Rng& rng, double length) {
  Samples s = blank(length);
  double cycles = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    cycles += (900 + 400 * t / length) / kRate;
    s[i] += 0.2f * buzz(cycles, 6) * window(t, length * 0.6, 0.02);
  }
  addKnock(s, rng, length * 0.6, 600, 300, 0.8f, 0.01, false);
  return finished(s, 0.75f);
}

// The cistern emptying with a rush, then the gurgle and the tank refilling.
Samples toiletFlush(Rng& rng, double length) {
  Samples s = blank(length);
  addKnock(s, rng, 0.01, 500, 200, 0.6f, 0.01, false);
  addNoise(s, rng, 700, 1400, 1.0f, [&](double t) { return strike(t - 0.05, 0.15, length / 3); });
  addNoise(s, rng, 2500, 3000, 0.3f, [&](double t) { return window(t - 0.5, length - 0.6, 0.4); });
  for (double t = 0.3; t < length - 0.1; t += rng.range(0.02f, 0.09f))
    addBubble(s, rng, t, rng.range(0.05f, 0.2f), false);
  return finished(s, 0.85f);
}

// A stream of liquid into a container: splashing noise, bubbles, pitch rising as it fills.
Samples pouring(Rng& rng, double length, float brightness) {
  Samples s = blank(length);
  addNoise(s, rng, 1200 * brightness, 2000, 0.6f, [&](double t) { return window(t, length, 0.1); });
  for (double t = 0.02; t < length - 0.05; t += rng.range(0.01f, 0.04f)) {
    addBubble(s, rng, t, rng.range(0.05f, 0.25f) * static_cast<float>(0.6 + t / length), false);
  }
  return finished(s, 0.75f);
}

// Gas escaping: bright hiss, louder for a jet; a loop.
Samples gasHiss(Rng& rng, double length, float loudness) {
  const int frames = loopFrames(length, 4);
  Samples s = noiseBedLoop(rng, frames, 6000, 7000, loudness);
  normalize(s, 0.5f * loudness + 0.1f);
  return s;
}

// The piezo's clicks and the gas catching with a soft whoomph.
Samples gasIgnition(Rng& rng, double length) {
  Samples s = blank(length);
  for (int k = 0; k < 3; ++k) addKnock(s, rng, 0.01 + k * 0.09, 4200, 2000, 0.7f, 0.0015, false);
  addNoise(s, rng, 250, 500, 1.0f, [&](double t) { return strike(t - 0.3, 0.05, 0.25); });
  addNoise(s, rng, 1500, 2500, 0.15f,
           [&](double t) { return window(t - 0.3, length - 0.35, 0.2); });
  return finished(s, 0.85f);
}

// A gas ring burning: a soft roar with a slow flutter, stronger for a high flame.
Samples flameLoop(Rng& rng, double length, float strength) {
  const int frames = loopFrames(length, 4);
  Samples s = noiseBedLoop(rng, frames, 350, 700, 1.0f);
  const Samples hiss = noiseBedLoop(rng, frames, 3000, 4000, 0.2f * strength);
  const float flutter = loopableHz(3, secondsOf(s));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = s[i] * (0.8f + 0.2f * std::sin(kTwoPi * flutter * t)) + hiss[i];
  }
  normalize(s, 0.3f + 0.4f * strength);
  return s;
}

// A wood fire: a low roar, and pops and crackles scattered around the loop.
Samples fireCrackleLoop(Rng& rng, double length) {
  const int frames = loopFrames(length, 8);
  Samples s = noiseBedLoop(rng, frames, 200, 400, 0.6f);
  const double seconds = secondsOf(s);
  for (double t = 0; t < seconds; t += rng.range(0.005f, 0.12f)) {
    const bool pop = rng.chance(0.1f);
    addKnock(s, rng, t, rng.range(1500, 5000), 2000, pop ? 1.0f : rng.range(0.1f, 0.4f),
             pop ? 0.004 : 0.0012, true);
  }
  normalize(s, 0.8f);
  return s;
}

// A match struck and flaring up.
Samples matchStrike(Rng& rng, double length) {
  Samples s = blank(length);
  addNoise(s, rng, 3500, 4000, 0.8f, [&](double t) { return window(t, 0.12, 0.03); });
  addNoise(s, rng, 600, 1200, 1.0f, [&](double t) { return strike(t - 0.12, 0.03, 0.2); });
  return finished(s, 0.7f);
}

// Blowing a candle out: a breath.
Samples blowOut(Rng& rng, double length) {
  Samples s = blank(length);
  addNoise(s, rng, 900, 1800, 1.0f, [&](double t) { return strike(t, 0.05, length / 4); });
  return finished(s, 0.6f);
}

// A spray can shaken: the ball rattling inside, back and forth.
Samples sprayShake(Rng& rng, double length) {
  Samples s = blank(length);
  for (double t = 0.02; t < length - 0.05; t += 0.13) {
    addKnock(s, rng, t, 2600, 800, 0.9f, 0.004, false);
    addKnock(s, rng, t + 0.05, 2300, 800, 0.6f, 0.004, false);
    addNoise(s, rng, 5000, 5000, 0.05f, [&](double u) { return window(u - t, 0.08, 0.02); });
  }
  return finished(s, 0.75f);
}

// Someone asleep: slow, soft breaths, in and out, about every four seconds.
Samples sleepBreathing(Rng& rng, double length) {
  Samples s = blank(length);
  const double breath = rng.range(3.6f, 4.6f);
  for (double t = 0.2; t < length - 1; t += breath) {
    addNoise(s, rng, 500, 700, 0.6f, [&](double u) { return window(u - t, 1.6, 0.7); });
    addNoise(s, rng, 900, 1400, 0.3f, [&](double u) { return window(u - t - 1.8, 1.4, 0.6); });
  }
  return finished(s, 0.35f, 0.2);
}

}  // namespace glowplug::sound
