// Switches, latches, doors, drawers, curtains and the hum of things plugged in.
#include <algorithm>
#include <cmath>

#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

// Home sounds are close and short: their fades are shorter than the others'.
constexpr double kHomeFade = 0.002;

// Friction: noise whose band wanders, under an envelope.
template <class Envelope>
void addScrape(Samples& s, Rng& rng, float hz, float amp, Envelope envelope) {
  Resonator band(hz, hz * 0.8f);
  OnePole wander(6);
  for (size_t i = 0; i < s.size(); ++i) {
    const float grit = 0.6f + 0.8f * std::fabs(wander.lowPass(rng.white() * 8));
    s[i] += amp * grit * band(rng.white()) * envelope(static_cast<double>(i) / kRate);
  }
}

}  // namespace

// `clicks` small snaps around `hz`: a switch, a key, a knob.
Samples click(Rng& rng, double length, float hz, int clicks) {
  Samples s = blank(length);
  for (int k = 0; k < clicks; ++k) {
    const double t = 0.004 + k * std::min(0.035, length / (clicks + 1));
    addKnock(s, rng, t, hz, hz * 0.5f, 1.0f / static_cast<float>(k + 1), 0.0025, false);
    addKnock(s, rng, t, hz * 0.3f, hz * 0.15f, 0.4f, 0.006, false);
  }
  return finished(s, 0.8f, kHomeFade);
}

// Something heavy dropping into place: the selector, a lid.
Samples clunk(Rng& rng, double length, float hz) {
  Samples s = blank(length);
  addKnock(s, rng, 0.005, hz, hz * 0.5f, 1.0f, 0.025, false);
  addKnock(s, rng, 0.007, hz * 4.5f, hz * 2, 0.35f, 0.006, false);
  addKnock(s, rng, 0.06, hz * 1.3f, hz * 0.5f, 0.3f, 0.015, false);
  return finished(s, 0.85f, kHomeFade);
}

// A telescopic aerial sliding out (rising) or in (falling), with a click at the end.
Samples metalSlide(Rng& rng, double length, bool outwards) {
  Samples s = blank(length);
  Resonator ring(outwards ? 2400 : 1900, 500);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float chatter = rng.chance(0.01f) ? 4.0f : 1.0f;
    s[i] += 0.3f * chatter * ring(rng.white()) * window(t, length * 0.8, 0.05);
  }
  addKnock(s, rng, length * 0.8, 1500, 600, 0.8f, 0.004, false);
  return finished(s, 0.75f, kHomeFade);
}

// A wooden door: the latch, then the hinge's creak; closing ends in a hollow knock.
Samples furnitureDoor(Rng& rng, double length, bool opening) {
  Samples s = blank(length);
  if (opening) {
    addKnock(s, rng, 0.01, 1500, 700, 0.6f, 0.004, false);
    double cycles = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      cycles += (180 + 120 * std::sin(t * 5)) / kRate;
      s[i] += 0.25f * buzz(cycles, 10) * window(t - 0.08, length * 0.6, 0.1);
    }
  } else {
    addScrape(s, rng, 600, 0.15f, [&](double t) { return window(t, 0.15, 0.1); });
    addKnock(s, rng, 0.15, 110, 50, 1.0f, 0.04, false);
    addKnock(s, rng, 0.15, 420, 200, 0.5f, 0.015, false);
    addKnock(s, rng, 0.16, 1800, 900, 0.3f, 0.003, false);
  }
  return finished(s, 0.85f, kHomeFade);
}

// Trying a locked door: the handle and latch rattling in their play.
Samples lockedDoorRattle(Rng& rng, double length) {
  Samples s = blank(length);
  for (double t = 0.01; t < length * 0.8; t += rng.range(0.04f, 0.07f)) {
    addKnock(s, rng, t, rng.range(900, 1600), 500, rng.range(0.4f, 1.0f), 0.005, false);
    addKnock(s, rng, t, 250, 120, 0.3f, 0.01, false);
  }
  return finished(s, 0.8f, kHomeFade);
}

// A drawer's runners, then the stop (opening) or the front meeting the carcass (closing).
Samples drawer(Rng& rng, double length, bool opening) {
  Samples s = blank(length);
  const double slide = length * 0.65;
  addScrape(s, rng, opening ? 900 : 700, 0.4f, [&](double t) { return window(t, slide, 0.06); });
  addKnock(s, rng, slide, opening ? 500 : 180, 150, opening ? 0.5f : 0.9f, 0.02, false);
  return finished(s, 0.8f, kHomeFade);
}

// Curtain rings running along the rail and the cloth's swish.
Samples curtain(Rng& rng, double length, bool opening) {
  Samples s = blank(length);
  addNoise(s, rng, 3000, 4000, 0.25f, [&](double t) { return window(t, length * 0.9, 0.2); });
  for (double t = 0.02; t < length * 0.8; t += rng.range(0.03f, 0.06f)) {
    addKnock(s, rng, t, opening ? 3800 : 3300, 1200, rng.range(0.1f, 0.3f), 0.003, false);
  }
  return finished(s, 0.6f, kHomeFade);
}

// A fridge door: the seal letting go with a soft pop, or the thump of it shutting.
Samples fridgeDoor(Rng& rng, double length, bool opening) {
  Samples s = blank(length);
  if (opening) {
    addKnock(s, rng, 0.02, 180, 120, 0.8f, 0.02, false);
    addNoise(s, rng, 800, 1500, 0.2f, [&](double t) { return window(t - 0.03, 0.4, 0.15); });
  } else {
    addNoise(s, rng, 500, 800, 0.2f, [&](double t) { return window(t, 0.1, 0.06); });
    addKnock(s, rng, 0.1, 90, 50, 1.0f, 0.04, false);
    addKnock(s, rng, 0.1, 900, 500, 0.3f, 0.006, false);
  }
  return finished(s, 0.8f, kHomeFade);
}

// Mains hum at twice the supply frequency with its harmonics; `buzzAmount` adds rattle.
Samples mainsHumLoop(Rng& rng, double length, float hz, float buzzAmount) {
  const double seconds = std::max(1.0, std::round(length));
  const int frames = framesOf(seconds);
  Samples s = noiseBedLoop(rng, frames, 300, 500, 0.05f);
  const float f = loopableHz(hz, seconds);
  for (int i = 0; i < frames; ++i) {
    const double cycles = f * static_cast<double>(i) / kRate;
    s[static_cast<size_t>(i)] +=
        0.6f * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))) +
        buzzAmount * buzz(cycles, 12);
  }
  normalize(s, 0.35f);  // a background sound: heard when it is quiet around
  return s;
}

// Too much load: a harsh buzz and the breaker's clack cutting it.
Samples overloadBuzz(Rng& rng, double length) {
  Samples s = blank(length);
  const double cut = length * 0.7;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float crackle = rng.chance(0.004f) ? rng.white() * 3 : 0;
    s[i] += (0.4f * buzz(100 * t, 20) + crackle) * window(t, cut, 0.01);
  }
  addKnock(s, rng, cut, 700, 300, 1.0f, 0.012, false);
  addKnock(s, rng, cut, 2500, 1000, 0.4f, 0.003, false);
  return finished(s, 0.85f, kHomeFade);
}

// An old television's switch: the clunk, and when it comes on the tube's whine and crackle.
Samples tvSwitch(Rng& rng, double length, bool on) {
  Samples s = blank(length);
  addKnock(s, rng, 0.005, 900, 400, 0.8f, 0.006, false);
  addKnock(s, rng, 0.005, 200, 100, 0.5f, 0.015, false);
  if (on) {
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const float crackle = rng.chance(0.01f) ? rng.white() : 0;
      s[i] += (0.08f * std::sin(kTwoPi * 15625.0f * static_cast<float>(t)) + 0.4f * crackle) *
              window(t - 0.02, length - 0.03, 0.02);
    }
  }
  return finished(s, 0.8f, kHomeFade);
}

}  // namespace glowplug::sound
