// Music made in code: the two radio stations' tunes, the advert's jingle, the piano and the
// cassettes' songs. The stations are written around their loop's end so a long broadcast repeats
// with no seam; each has its own key, metre, instruments and chords, so the player can tell which
// one is tuned in.
#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

enum class Timbre { Pluck, Reed, Bass, Piano, Bell };

// One note, added at `start` for `seconds` (plus its ring), wrapping round the buffer's end.
void addNote(Samples& s, double start, double seconds, int midi, float amp, Timbre timbre) {
  const float hz = noteHz(midi);
  const bool sustained = timbre == Timbre::Reed;
  const double ring = sustained ? 0.03 : std::min(1.5, seconds * 2 + 0.2);
  const long first = std::lround(start * kRate);
  const int count = framesOf(seconds + ring);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cycles = hz * t;
    float v = 0;
    switch (timbre) {
      case Timbre::Pluck:
        v = (std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))) +
             0.4f * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles * 2, 1.0)))) *
            strike(t, 0.003, 0.25);
        break;
      case Timbre::Reed:
        v = 0.5f * (buzz(cycles, 6) + buzz(cycles * 1.004, 6)) * window(t, seconds + ring, 0.02);
        break;
      case Timbre::Bass:
        v = (std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))) +
             0.3f * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles * 2, 1.0)))) *
            strike(t, 0.005, 0.4) * window(t, seconds + ring, 0.01);
        break;
      case Timbre::Piano:
        for (int k = 1; k <= 5; ++k) {
          const double partial = cycles * k * (1 + 0.0004 * k * k);
          v += std::sin(kTwoPi * static_cast<float>(std::fmod(partial, 1.0))) *
               strike(t, 0.002, 0.9 / k) / static_cast<float>(k);
        }
        break;
      case Timbre::Bell:
        v = (std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))) +
             0.5f * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles * 2.76, 1.0)))) *
            strike(t, 0.001, 0.35);
        break;
    }
    addWrapped(s, first + i, amp * v);
  }
}

void addKick(Samples& s, double start, float amp) {
  const long first = std::lround(start * kRate);
  double cycles = 0;
  for (int i = 0; i < framesOf(0.15); ++i) {
    const double t = static_cast<double>(i) / kRate;
    cycles += (50 + 90 * std::exp(-t * 40)) / kRate;
    addWrapped(s, first + i,
               amp * strike(t, 0.001, 0.05) *
                   std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))));
  }
}

struct Station {
  int root;  // midi note of the key's tonic
  bool minor;
  int beatsPerBar;
  double beatSeconds;
  int bars;
  std::array<int, 4> chords;  // scale degrees (0-based) of the chord progression
  Timbre lead;
  bool drums;
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

int scaleNote(const Station& st, int degree) {
  const auto& scale = st.minor ? kMinor : kMajor;
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int step = degree - octave * 7;
  return st.root + 12 * octave + scale[static_cast<size_t>(step)];
}

// A bar: bass on the first beat, the chord on the others (or off-beats), and the melody moving
// by steps around the chord's notes.
void addBar(Samples& s, Rng& rng, const Station& st, double barStart, int chordDegree,
            int& melody) {
  const double beat = st.beatSeconds;
  addNote(s, barStart, beat * 0.9, scaleNote(st, chordDegree) - 24, 0.5f, Timbre::Bass);
  if (st.beatsPerBar == 4)
    addNote(s, barStart + 2 * beat, beat * 0.9, scaleNote(st, chordDegree + 4) - 24, 0.4f,
            Timbre::Bass);
  for (int b = 1; b < st.beatsPerBar; ++b) {
    const double at = barStart + b * beat + (st.drums ? beat / 2 : 0);
    for (int tone : {0, 2, 4}) {
      addNote(s, at, beat * 0.4, scaleNote(st, chordDegree + tone) - 12, 0.12f,
              st.drums ? Timbre::Pluck : Timbre::Reed);
    }
  }
  const int steps = st.beatsPerBar * 2;
  for (int k = 0; k < steps; ++k) {
    if (rng.chance(0.2f)) continue;  // a rest now and then
    const bool onChord = k % 2 == 0;
    if (onChord) {
      const int target = chordDegree + 2 * rng.below(3) + 7;
      melody += (target > melody) ? 1 : (target < melody ? -1 : 0);
      melody = std::clamp(melody, 5, 14);
    } else {
      melody = std::clamp(melody + (rng.chance(0.5f) ? 1 : -1), 5, 14);
    }
    addNote(s, barStart + k * beat / 2, beat / 2 * 0.9, scaleNote(st, melody), 0.3f, st.lead);
  }
  if (!st.drums) return;
  for (int b = 0; b < st.beatsPerBar; ++b) {
    if (b % 2 == 0) addKick(s, barStart + b * beat, 0.7f);
    if (b % 2 == 1) addKnock(s, rng, barStart + b * beat, 1800, 2500, 0.5f, 0.04, true);
    addKnock(s, rng, barStart + (b + 0.5) * beat, 8000, 4000, 0.15f, 0.01, true);
  }
}

// Like a broadcast heard on a small set: no deep bass, no sparkle.
void radioBand(Samples& s) {
  OnePole low(120), high1(6000), high2(6000);
  for (float& v : s) v = high2.lowPass(high1.lowPass(low.highPass(v)));
}

// A tune heard once: room past its end for the notes to ring out, cut off afterwards, so that
// nothing wraps round to its start.
Samples ringRoom(double length) {
  return Samples(static_cast<size_t>(framesOf(length + 2)), 0.0f);
}

}  // namespace

// Station 0: a bright pop tune in four with drums. Station 1: a folk waltz in a minor key on
// an accordion-like reed, no drums.
Samples stationMusicLoop(Rng& rng, double length, int station) {
  static constexpr std::array<Station, 2> kStations{{
      {60, false, 4, 0.5, 16, {0, 4, 5, 3}, Timbre::Pluck, true},
      {57, true, 3, 0.4, 24, {0, 3, 4, 0}, Timbre::Reed, false},
  }};
  const Station& st = kStations[static_cast<size_t>(std::clamp(station, 0, 1))];
  const double barSeconds = st.beatsPerBar * st.beatSeconds;
  const int bars = std::clamp(static_cast<int>(length / barSeconds), 4, st.bars);
  Samples s(static_cast<size_t>(framesOf(bars * barSeconds)), 0.0f);
  int melody = 7;
  for (int bar = 0; bar < bars; ++bar) {
    addBar(s, rng, st, bar * barSeconds, st.chords[static_cast<size_t>(bar % 4)], melody);
  }
  radioBand(s);
  normalize(s, 0.7f);
  return s;
}

// The advert's jingle: a quick rising major arpeggio on bells over a chord.
Samples advertJingle(Rng& rng, double length) {
  Samples s = ringRoom(length);
  const int root = 67 + rng.below(3);
  const int tune[] = {0, 4, 7, 12, 7, 12, 16};
  for (int k = 0; k < 7; ++k) addNote(s, 0.05 + k * 0.16, 0.15, root + tune[k], 0.4f, Timbre::Bell);
  for (int tone : {0, 4, 7})
    addNote(s, 0.05 + 6 * 0.16, 0.8, root - 12 + tone, 0.2f, Timbre::Piano);
  s.resize(static_cast<size_t>(framesOf(length)));
  fadeEnds(s, 0.01);
  normalize(s, 0.8f);
  return s;
}

// Someone playing a short phrase on the flat's piano; each tune its own.
Samples pianoTune(Rng& rng, double length, int tune) {
  Samples s = ringRoom(length);
  const Station key{60 + 2 * tune, tune == 2,     4,    0.3 + 0.05 * tune, 4,
                    {0, 3, 4, 0},  Timbre::Piano, false};
  int degree = 7;
  double t = 0.02;
  while (t < length - 1.2) {
    addNote(s, t, key.beatSeconds, scaleNote(key, degree), 0.4f, Timbre::Piano);
    if (rng.chance(0.4f))
      addNote(s, t, key.beatSeconds, scaleNote(key, degree - 7), 0.2f, Timbre::Piano);
    degree = std::clamp(degree + rng.below(5) - 2, 3, 12);
    t += key.beatSeconds * (rng.chance(0.3f) ? 2 : 1);
  }
  for (int tone : {0, 2, 4}) addNote(s, t, 1.0, scaleNote(key, tone), 0.25f, Timbre::Piano);
  s.resize(static_cast<size_t>(framesOf(length)));
  fadeEnds(s, 0.02);
  normalize(s, 0.8f);
  return s;
}

// A song off a cassette: its own key, metre, tempo and lead drawn from the name's seed, so every
// track of a tape sounds unlike the next; full range (no broadcast band) under a faint hiss.
Samples tapeSong(Rng& rng, double length) {
  constexpr std::array<Timbre, 3> kLeads{Timbre::Piano, Timbre::Reed, Timbre::Pluck};
  const bool waltz = rng.chance(0.4f);
  const Station st{55 + rng.below(10),
                   rng.chance(0.5f),
                   waltz ? 3 : 4,
                   rng.range(0.32f, 0.55f),
                   16,
                   {0, rng.chance(0.5f) ? 3 : 5, 4, rng.chance(0.5f) ? 0 : 5},
                   kLeads[static_cast<size_t>(rng.below(3))],
                   !waltz && rng.chance(0.6f)};
  // The track plays for exactly its length: bars go on until it ends, the last one cut off
  // there, with room behind it for its notes to ring so that none wraps round to the start.
  const double barSeconds = st.beatsPerBar * st.beatSeconds;
  Samples s = ringRoom(length + barSeconds);
  int melody = 7;
  for (int bar = 0; bar * barSeconds < length; ++bar) {
    addBar(s, rng, st, bar * barSeconds, st.chords[static_cast<size_t>(bar % 4)], melody);
  }
  s.resize(static_cast<size_t>(framesOf(length)));
  addNoise(s, rng, 6000, 6000, 0.01f, [](double) { return 1.0f; });
  fadeEnds(s, 0.02);
  normalize(s, 0.7f);
  return s;
}

}  // namespace glowplug::sound
