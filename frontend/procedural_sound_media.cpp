// Voices, telephones, radio static and the television. Speech is a babble of syllables: a buzzing
// voice through three formant resonators that glide from vowel to vowel, with consonants of
// shaped noise between, in phrases that rise and fall, so a caller sounds like someone talking.
#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/procedural_sound_families.h"

namespace glowplug::sound {
namespace {

struct Vowel {
  float f1, f2, f3;  // formant centres, Hz
};
constexpr std::array<Vowel, 6> kVowels{{
    {730, 1090, 2440},
    {530, 1840, 2480},
    {270, 2290, 3010},
    {570, 840, 2410},
    {300, 870, 2240},
    {660, 1700, 2400},
}};

struct Syllable {
  double start = 0;
  double consonant = 0;  // seconds of noise before the vowel
  double vowel = 0;      // seconds voiced
  int vowelIndex = 0;
  float pitch = 1;  // factor on the speaker's base pitch
  float consonantHz = 4000;
};

std::vector<Syllable> planSpeech(Rng& rng, double length, float pace) {
  std::vector<Syllable> plan;
  double t = 0.08;
  while (t < length - 0.35) {
    const int syllables = 3 + rng.below(7);
    const float rise = rng.chance(0.3f) ? 0.25f : -0.15f;  // questions rise, statements fall
    for (int k = 0; k < syllables && t < length - 0.3; ++k) {
      Syllable s;
      s.start = t;
      s.consonant = rng.chance(0.8f) ? rng.range(0.025f, 0.07f) / pace : 0;
      s.vowel = rng.range(0.07f, 0.19f) / pace;
      s.vowelIndex = rng.below(static_cast<int>(kVowels.size()));
      s.pitch = 1 + rise * static_cast<float>(k) / static_cast<float>(syllables) +
                rng.range(-0.06f, 0.06f);
      s.consonantHz = rng.chance(0.5f) ? rng.range(3500, 6500) : rng.range(1200, 2500);
      plan.push_back(s);
      t += s.consonant + s.vowel + (rng.chance(0.25f) ? 0.06 : 0.0);
    }
    t += rng.range(0.25f, 0.6f);
  }
  return plan;
}

// The voice at one instant: which syllable, whether voiced, and how loud.
struct SpeechState {
  const Syllable* syllable = nullptr;
  bool voiced = false;
  float level = 0;
};

SpeechState speechAt(const std::vector<Syllable>& plan, size_t& next, double t) {
  while (next + 1 < plan.size() && plan[next + 1].start <= t) ++next;
  SpeechState state;
  if (plan.empty() || t < plan[next].start) return state;
  const Syllable& s = plan[next];
  const double into = t - s.start;
  state.syllable = &s;
  if (into < s.consonant) {
    state.level = 0.35f * window(into, s.consonant, 0.01);
  } else if (into < s.consonant + s.vowel) {
    state.voiced = true;
    state.level = window(into - s.consonant, s.vowel, 0.02);
  }
  return state;
}

// Band-limits like a telephone line: 300 to 3400 Hz.
void telephoneBand(Samples& s) {
  OnePole low(300), high1(3400), high2(3400);
  for (float& v : s) v = high2.lowPass(high1.lowPass(low.highPass(v)));
}

}  // namespace

Samples speechBabble(Rng& rng, double length, VoiceTone voice) {
  Samples s = blank(length);
  const std::vector<Syllable> plan = planSpeech(rng, length, voice.pace);
  std::array<Resonator, 3> formants;
  std::array<OnePole, 3> glide{OnePole(25), OnePole(25), OnePole(25)};
  Resonator hiss(4000, 3000);
  OnePole pitchGlide(12);
  size_t next = 0;
  double cycles = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const SpeechState state = speechAt(plan, next, t);
    const Vowel& v = kVowels[static_cast<size_t>(state.syllable ? state.syllable->vowelIndex : 0)];
    const float targets[3] = {v.f1, v.f2, v.f3};
    if (i % 32 == 0) {
      for (size_t f = 0; f < 3; ++f) {
        formants[f].tune(glide[f].lowPass(targets[f]) * voice.formantScale,
                         60 + 40 * static_cast<float>(f));
      }
    }
    const float pitch = pitchGlide.lowPass(state.syllable ? state.syllable->pitch : 1);
    cycles += voice.baseHz * pitch / kRate;
    float source = 0;
    if (state.voiced) {
      source = buzz(cycles, 24) + 0.05f * rng.white();
    } else if (state.syllable) {
      hiss.tune(state.syllable->consonantHz, 2500);
      source = 0.6f * hiss(rng.white());
    }
    source *= state.level;
    s[i] = formants[0](source) + 0.6f * formants[1](source) + 0.3f * formants[2](source);
  }
  if (voice.telephone) telephoneBand(s);
  fadeEnds(s, 0.01);
  normalize(s, 0.8f);
  return s;
}

// Two people taking turns: the far one through the earpiece, the near one in the room.
Samples phoneConversation(Rng& rng, double length) {
  const Samples far = speechBabble(rng, length, {105, 1.0f, 1.0f, true});
  const Samples near = speechBabble(rng, length, {190, 1.15f, 1.1f, false});
  Samples s = blank(length);
  double turnEnd = rng.range(2.0f, 4.0f);
  bool farTalks = true;
  OnePole fade(8);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t > turnEnd) {
      farTalks = !farTalks;
      turnEnd += rng.range(1.5f, 4.0f);
    }
    const float who = fade.lowPass(farTalks ? 1.0f : 0.0f);
    s[i] = who * far[i] + (1 - who) * 0.5f * near[i];
  }
  normalize(s, 0.8f);
  return s;
}

Samples beep(Rng& /*rng*/, double length, float hz) {
  Samples s = blank(length);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = 0.5f * std::sin(kTwoPi * hz * static_cast<float>(t)) * window(t, length * 0.8, 0.005);
  }
  return s;
}

// The phone's ring tones: 0 a warbling double ring, 1 a slow falling minor figure for the
// unknown caller, 2 a bright rising tune for the developer. Each ends quiet, so it repeats.
Samples ringing(Rng& /*rng*/, double length, int pattern) {
  Samples s = blank(length);
  auto tone = [&](double start, double seconds, float hz, float warble) {
    const long first = std::lround(start * kRate);
    for (int i = 0; i < framesOf(seconds); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const float f =
          hz * (1 + warble * (std::sin(kTwoPi * 20 * static_cast<float>(t)) > 0 ? 1.0f : -1.0f));
      const size_t at = static_cast<size_t>(first + i);
      if (at < s.size()) s[at] += 0.4f * buzz(f * t, 3) * window(t, seconds, 0.005);
    }
  };
  if (pattern == 0) {
    for (double start : {0.0, 0.6}) tone(start, 0.4, 1100, 0.1f);
  } else if (pattern == 1) {
    const int notes[] = {69, 68, 64, 60};
    for (int k = 0; k < 4; ++k) tone(0.3 * k, 0.28, noteHz(notes[k]), 0);
  } else {
    const int notes[] = {72, 76, 79, 84, 79, 84};
    for (int k = 0; k < 6; ++k) tone(0.14 * k, 0.12, noteHz(notes[k]), 0);
  }
  return s;
}

// The exchange's continuous 425 Hz tone.
Samples dialToneLoop(Rng& /*rng*/, double /*length*/) {
  Samples s = blank(1.0);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = 0.5f * std::sin(kTwoPi * 425 * static_cast<float>(i) / kRate);
  }
  return s;
}

// Engaged: the same tone, half a second on, half a second off.
Samples busyToneLoop(Rng& rng, double length) {
  Samples s = dialToneLoop(rng, length);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= window(static_cast<double>(i) / kRate, 0.5, 0.005);
  return s;
}

// Between stations: hiss, crackle and a whistle wandering in pitch.
Samples radioStaticLoop(Rng& rng, double length) {
  const int frames = framesOf(std::clamp(length, 2.0, 8.0));
  Samples s = noiseBedLoop(rng, frames, 2500, 5000, 1.0f);
  const double seconds = secondsOf(s);
  const float wander = loopableHz(0.25f, seconds);
  double cycles = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    cycles += (1800 + 600 * std::sin(kTwoPi * wander * t)) / kRate;
    const float crackle = rng.chance(0.002f) ? rng.white() * 6 : 0;
    s[i] += 0.05f * std::sin(kTwoPi * static_cast<float>(std::fmod(cycles, 1.0))) + crackle * 0.1f;
  }
  normalize(s, 0.5f);
  return s;
}

// The television: a presenter talking over a low room tone, through a small speaker.
Samples televisionLoop(Rng& rng, double length) {
  const double seconds = std::clamp(length, 4.0, 20.0);
  Samples s = speechBabble(rng, seconds + 0.2, {125, 1.0f, 1.05f, false});
  const Samples jingle = advertJingle(rng, 3);
  for (size_t i = 0; i < jingle.size() && i < s.size(); ++i) s[i] = 0.2f * s[i] + jingle[i];
  OnePole low(200), high(5000);
  for (float& v : s) v = high.lowPass(low.highPass(v)) + 0.01f * rng.white();
  closeLoop(s, framesOf(seconds));
  normalize(s, 0.7f);
  return s;
}

}  // namespace glowplug::sound
