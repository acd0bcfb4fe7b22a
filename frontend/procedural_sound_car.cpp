// The taxi's and the traffic's mechanical sounds. The engine loops are firing pulses laid out
// around the loop's end, so they repeat with no seam; their rate at playback speed 1 is that of
// an engine at kEngineLoopRpm.
#include <algorithm>
#include <cmath>

#include "frontend/procedural_sound.h"
#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

// A four-cylinder four-stroke fires twice per revolution.
constexpr double kFiringsPerRevolution = 2;
constexpr int kCylinders = 4;

double firingInterval() {
  return 60.0 / (kEngineLoopRpm * kFiringsPerRevolution);
}

// Whole engine cycles that fill about `length` seconds (at least a few, so it does not drone).
int loopFirings(double length) {
  const int cycles = std::max(4, static_cast<int>(std::lround(length / firingInterval())) / 4);
  return cycles * kCylinders;
}

Samples engineBuffer(int firings) {
  return Samples(static_cast<size_t>(firings * framesOf(firingInterval())), 0.0f);
}

}  // namespace

// The diesel: a low thump, the block's body and the hard clatter of diesel combustion, with the
// cylinders a little unequal so it sounds like a worn engine rather than a buzzer.
Samples dieselEngineLoop(Rng& rng, double length) {
  const int firings = loopFirings(length);
  Samples s = engineBuffer(firings);
  const float cylinder[kCylinders] = {1.0f, 0.93f, 0.97f, 0.9f};
  for (int k = 0; k < firings; ++k) {
    const double t = k * firingInterval();
    const float a = cylinder[k % kCylinders] * rng.range(0.92f, 1.0f);
    addKnock(s, rng, t, 105, 50, a, 0.011, true);
    addKnock(s, rng, t, 480, 260, 0.4f * a, 0.006, true);
    addKnock(s, rng, t + 0.0008, 2900, 1600, 0.22f * a, 0.0022, true);
  }
  normalize(s, 0.9f);
  return s;
}

// The tailpipe: each firing a soft low puff.
Samples dieselExhaustLoop(Rng& rng, double length) {
  const int firings = loopFirings(length);
  Samples s = engineBuffer(firings);
  for (int k = 0; k < firings; ++k) {
    const float a = rng.range(0.85f, 1.0f);
    addKnock(s, rng, k * firingInterval(), 62, 30, a, 0.018, true);
    addKnock(s, rng, k * firingInterval(), 240, 200, 0.35f * a, 0.007, true);
  }
  normalize(s, 0.9f);
  return s;
}

// The other cars: smoother petrol engines with a steady hum under the pulses.
Samples petrolEngineLoop(Rng& rng, double length) {
  const int firings = loopFirings(length);
  Samples s = engineBuffer(firings);
  for (int k = 0; k < firings; ++k) {
    addKnock(s, rng, k * firingInterval(), 140, 70, rng.range(0.8f, 1.0f), 0.012, true);
  }
  const double seconds = secondsOf(s);
  const float hum = loopableHz(67, seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] += 0.02f * buzz(hum * static_cast<double>(i) / kRate, 4);
  }
  normalize(s, 0.85f);
  return s;
}

// A damaged engine: one cylinder dead, and a rod knocking once a revolution.
Samples brokenEngineLoop(Rng& rng, double length) {
  const int firings = loopFirings(length);
  Samples s = engineBuffer(firings);
  for (int k = 0; k < firings; ++k) {
    const double t = k * firingInterval();
    const float a = (k % kCylinders == 2) ? 0.15f : rng.range(0.7f, 1.0f);
    addKnock(s, rng, t, 100, 50, a, 0.012, true);
    addKnock(s, rng, t + 0.0008, 2600, 1500, 0.25f * a, 0.0025, true);
    if (k % 2 == 1) addKnock(s, rng, t + 0.012, 1500, 300, rng.range(0.2f, 0.6f), 0.004, true);
  }
  normalize(s, 0.9f);
  return s;
}

// The engine destroying itself: a bang, ringing metal, and grinding that dies away.
Samples pistonBreaking(Rng& rng, double length) {
  Samples s(static_cast<size_t>(framesOf(length)));
  addKnock(s, rng, 0.02, 170, 80, 1.0f, 0.09, false);
  for (float hz : {1230.0f, 2710.0f, 4380.0f})
    addPartial(s, 0.02, length, hz, 0.15f, 0.001, 0.35, false);
  Resonator grind(900, 700);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float roughness = rng.chance(0.002f) ? 6.0f : 1.0f;
    s[i] += 0.5f * roughness * grind(rng.white()) * strike(t - 0.1, 0.05, length / 4);
  }
  for (int k = 0; k < 8; ++k)
    addKnock(s, rng, rng.range(0.15f, 0.8f * static_cast<float>(length)), rng.range(600, 2500), 400,
             rng.range(0.1f, 0.4f), 0.006, false);
  fadeEnds(s, 0.005);
  normalize(s, 0.95f);
  return s;
}

// The starter: an electric motor's whine that sags on every compression stroke, cranking at a
// couple of hundred rpm.
Samples starterMotorLoop(Rng& rng, double length) {
  constexpr double kCompressionsPerSecond = 7.5;
  const int pulses = std::max(3, static_cast<int>(std::lround(length * kCompressionsPerSecond)));
  const double seconds = pulses / kCompressionsPerSecond;
  const int frames = framesOf(seconds);
  Samples s = noiseBedLoop(rng, frames, 5000, 4000, 0.08f);
  const float motorHz = loopableHz(310, seconds);
  double cycles = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float load =
        0.5f + 0.5f * std::cos(kTwoPi * static_cast<float>(kCompressionsPerSecond * t));
    cycles += (motorHz * (1 - 0.08 * (load - 0.5f))) / kRate;  // averages to motorHz
    s[static_cast<size_t>(i)] += (0.5f - 0.2f * load) * buzz(cycles, 6);
  }
  for (int k = 0; k < pulses; ++k)
    addKnock(s, rng, k / kCompressionsPerSecond, 80, 40, 0.6f, 0.03, true);
  normalize(s, 0.85f);
  return s;
}

// Gears meshing: a thin tone with a slow wobble.
Samples gearboxWhineLoop(Rng& rng, double length) {
  const double seconds = std::max(1.0, std::round(length));
  const int frames = framesOf(seconds);
  Samples s = noiseBedLoop(rng, frames, 1400, 600, 0.1f);
  const float hz = loopableHz(720, seconds);
  const float wobble = loopableHz(3, seconds);
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float swell = 0.8f + 0.2f * std::sin(kTwoPi * wobble * t);
    s[static_cast<size_t>(i)] +=
        swell * (0.6f * std::sin(kTwoPi * hz * t) + 0.25f * std::sin(2 * kTwoPi * hz * t));
  }
  normalize(s, 0.8f);
  return s;
}

// Two reedy tones a major third apart.
Samples carHorn(Rng& rng, double length, float pitchHz) {
  Samples s(static_cast<size_t>(framesOf(length)));
  OnePole tone(2500);
  const double release = std::min(0.08, length / 4);
  const float detune = rng.range(0.995f, 1.005f);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float env = std::min(1.0f, static_cast<float>(t / 0.02)) *
                      std::clamp(static_cast<float>((length - t) / release), 0.0f, 1.0f);
    const float v = buzz(pitchHz * t, 8) + buzz(pitchHz * 1.26f * detune * t, 8);
    s[i] = env * tone.lowPass(v);
  }
  normalize(s, 0.9f);
  return s;
}

// The flasher relay: a tick as it pulls in, a softer tock as it drops out.
Samples blinkerRelayLoop(Rng& rng, double length) {
  Samples s(static_cast<size_t>(framesOf(length)));
  addKnock(s, rng, 0.005, 2600, 900, 0.9f, 0.003, true);
  addKnock(s, rng, 0.005, 700, 300, 0.5f, 0.006, true);
  addKnock(s, rng, length / 2, 2100, 900, 0.6f, 0.003, true);
  addKnock(s, rng, length / 2, 600, 300, 0.3f, 0.006, true);
  normalize(s, 0.8f);
  return s;
}

// The wiper motor's hum, the blade's swish across the glass and a thunk where it turns back.
Samples wiperMotorLoop(Rng& rng, double length) {
  const int frames = framesOf(length);
  Samples s = noiseBedLoop(rng, frames, 1700, 1400, 1.0f);
  const float hum = loopableHz(95, length);
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float sweep = std::sin(kTwoPi * 0.5f * t / static_cast<float>(length));
    auto& v = s[static_cast<size_t>(i)];
    v = 0.5f * v * sweep * sweep + 0.12f * buzz(hum * static_cast<double>(t), 5);
  }
  addKnock(s, rng, 0, 140, 60, 0.6f, 0.02, true);
  addKnock(s, rng, length / 2, 160, 60, 0.4f, 0.02, true);
  normalize(s, 0.8f);
  return s;
}

// The lever's ratchet clicking faster as it comes up, then the pawl settling.
Samples handbrakeRatchet(Rng& rng, double length) {
  Samples s(static_cast<size_t>(framesOf(length)));
  double t = 0.02;
  for (int k = 0; k < 7 && t < length * 0.8; ++k) {
    addKnock(s, rng, t, 3200, 1500, 0.6f, 0.0025, false);
    addKnock(s, rng, t, 850, 400, 0.3f, 0.005, false);
    t += 0.075 - 0.007 * k;
  }
  addKnock(s, rng, t + 0.03, 420, 200, 0.7f, 0.012, false);
  normalize(s, 0.85f);
  return s;
}

// A car door: the latch and a creak of air opening, a heavy thud and the latch closing.
Samples carDoor(Rng& rng, double length, bool opening) {
  Samples s(static_cast<size_t>(framesOf(length)));
  if (opening) {
    addKnock(s, rng, 0.02, 1900, 900, 0.7f, 0.004, false);
    addKnock(s, rng, 0.07, 1200, 700, 0.4f, 0.005, false);
    Resonator air(500, 600);
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      s[i] += 0.3f * air(rng.white()) * window(t - 0.08, length - 0.2, 0.15);
    }
  } else {
    Resonator air(300, 400);
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      s[i] += 0.25f * air(rng.white()) * window(t, 0.12, 0.08);
    }
    addKnock(s, rng, 0.12, 65, 30, 1.0f, 0.06, false);
    addKnock(s, rng, 0.12, 190, 90, 0.6f, 0.03, false);
    addKnock(s, rng, 0.125, 2200, 900, 0.35f, 0.004, false);
  }
  fadeEnds(s, 0.003);
  normalize(s, 0.9f);
  return s;
}

}  // namespace glowplug::sound
