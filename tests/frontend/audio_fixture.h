// What the sound tests share: a scene run whose every frame is followed by the mixer's sync and
// mix, as the game's loop does, with the mixed samples kept for measuring.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "frontend/audio_mixer.h"
#include "tests/frontend/frontend_fixture.h"

namespace glowplug::test {

// Interleaved stereo samples and what a listener would notice of them.
struct Stereo {
  std::vector<float> samples;

  size_t frames() const { return samples.size() / 2; }
  float left(size_t i) const { return samples[2 * i]; }
  float right(size_t i) const { return samples[2 * i + 1]; }
  // Root mean square of one channel (0 left, 1 right) over frames [from, to).
  double rms(int channel, size_t from, size_t to) const {
    double sum = 0;
    to = std::min(to, frames());
    for (size_t i = from; i < to; ++i) {
      const double v = samples[2 * i + static_cast<size_t>(channel)];
      sum += v * v;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
  }
  double rms(size_t from = 0, size_t to = SIZE_MAX) const {
    return std::sqrt((rms(0, from, to) * rms(0, from, to) + rms(1, from, to) * rms(1, from, to)) /
                     2);
  }
  double peak() const {
    double most = 0;
    for (float v : samples) most = std::max(most, static_cast<double>(std::fabs(v)));
    return most;
  }
};

// Runs `frames` frames, syncing and mixing after each; returns what was mixed.
inline Stereo playFrames(SceneRun& run, AudioMixer& mixer, int frames) {
  Stereo out;
  std::vector<float> buffer;
  for (int i = 0; i < frames; ++i) {
    run.frames(1);
    mixer.sync(&run.scene(), run.engine());
    const int n = mixer.framesFor(run.engine().time().frameDeltaTime);
    buffer.assign(2 * static_cast<size_t>(n), 0.0f);
    mixer.mix(buffer.data(), n);
    out.samples.insert(out.samples.end(), buffer.begin(), buffer.end());
  }
  return out;
}

inline Stereo playSeconds(SceneRun& run, AudioMixer& mixer, double seconds) {
  const int fps = run.engine().targetFrameRate > 0 ? run.engine().targetFrameRate : 60;
  return playFrames(run, mixer, static_cast<int>(std::lround(seconds * fps)));
}

inline size_t framesOf(double seconds) {
  return static_cast<size_t>(seconds * AudioMixer::kSampleRate);
}

}  // namespace glowplug::test
