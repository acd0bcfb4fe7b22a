// The sound device: SDL's dummy driver when no device opens, and a queue that never runs far
// ahead of what is being heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "frontend/audio_mixer.h"
#include "frontend/audio_output.h"

namespace glowplug {
namespace {

TEST(AudioOutput, FallsBackToTheDummyDriverWithOneNote) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::ostringstream notes;
  AudioOutput output(notes);
  EXPECT_TRUE(output.silent());
  EXPECT_NE(notes.str().find("dummy"), std::string::npos);
}

TEST(AudioOutput, QueueDropsWhatWouldRunAhead) {
  std::ostringstream notes;
  AudioOutput output(notes);  // the tests run with SDL_AUDIODRIVER=dummy
  const std::vector<float> second(2 * AudioMixer::kSampleRate, 0.0f);
  const int taken = output.queue(second.data(), AudioMixer::kSampleRate);
  EXPECT_LE(taken, static_cast<int>(AudioOutput::kMostAheadSeconds * AudioMixer::kSampleRate));
  EXPECT_GT(taken, 0);
  EXPECT_LE(output.queuedSeconds(), AudioOutput::kMostAheadSeconds + 1e-9);
  EXPECT_LT(output.queue(second.data(), AudioMixer::kSampleRate), taken / 2)
      << "a full queue takes little more";
}

}  // namespace
}  // namespace glowplug
