// What each clip sounds like: every clip the game's scenes use has a sound, loops close without
// a click, the same name always gives the same sound, files are played and a missing file falls
// back with a note. Also the WAV writer's captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene_loader.h"
#include "frontend/audio_clips.h"
#include "frontend/audio_wav.h"
#include "tests/frontend/audio_fixture.h"

namespace glowplug {
namespace {

double rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Every clip a component of the scene refers to (a source's clip, a list of call-outs, ...).
std::vector<const AudioClip*> clipsUsedBy(const Scene& scene) {
  std::set<const AudioClip*> clips;
  for (const Component* c : scene.components()) {
    for (const FieldInfo& f : c->type().fields) {
      if (f.typeName.find("AudioClip") == std::string::npos) continue;
      const nlohmann::json value = f.get(*c);
      const nlohmann::json names = value.is_array() ? value : nlohmann::json::array({value});
      for (const auto& name : names) {
        if (!name.is_string()) continue;
        if (auto* clip = dynamic_cast<const AudioClip*>(scene.findAsset(name.get<std::string>()))) {
          clips.insert(clip);
        }
      }
    }
  }
  return {clips.begin(), clips.end()};
}

// The step from the last sample to the first is no bigger than the sound's ordinary steps.
void expectSeamless(const ClipSound& sound, const std::string& name) {
  const auto& s = sound.samples;
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  const float ordinary = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::fabs(s.front() - s.back()), 1.5f * ordinary + 1e-4f)
      << name << " clicks at its loop point";
}

TEST(AudioClips, EveryClipOfTheScenesGetsASound) {
  const SceneLibrary library(GLOWPLUG_SOURCE_DIR "/scenes");
  ClipSounds sounds;
  std::ostringstream notes;
  sounds.setNotes(&notes);
  std::set<std::string> checked;
  for (const std::string& sceneName : library.buildList()) {
    test::SceneRun run(sceneName);
    for (const AudioClip* clip : clipsUsedBy(run.scene())) {
      if (!checked.insert(clip->name()).second) continue;
      SCOPED_TRACE(sceneName + ": " + clip->name());
      const ClipSound& sound = sounds.of(*clip);
      ASSERT_FALSE(sound.samples.empty());
      EXPECT_GT(rmsOf(sound.samples), 0.01) << "audible";
      const double seconds = static_cast<double>(sound.samples.size()) / AudioMixer::kSampleRate;
      if (sound.loops) {
        expectSeamless(sound, clip->name());
      } else {
        EXPECT_NEAR(seconds, std::min(clip->length(), 30.0), 0.01) << "as long as the clip";
      }
    }
  }
  EXPECT_GT(checked.size(), 90u) << "the scenes use about a hundred clips";
  EXPECT_EQ(notes.str(), "") << "no clip has a file yet";
}

TEST(AudioClips, SameNameGivesTheSameSoundAndOtherNamesOthers) {
  const ProceduralSound a = proceduralSound("RadioStation1", 240);
  EXPECT_EQ(a.samples, proceduralSound("RadioStation1", 240).samples);
  const ProceduralSound b = proceduralSound("RadioStation2", 240);
  EXPECT_NE(a.samples.size() == b.samples.size() ? a.samples : std::vector<float>{}, b.samples)
      << "two stations play different music";
}

// Playing in real time, a scene's clips are made on a worker thread ahead of their first play:
// the sound is the very same, whether it was asked for before or after the worker reached it,
// and a cache that goes away with clips still to make stops cleanly.
TEST(AudioClips, ClipsMadeAheadSoundTheSameAsClipsMadeOnTheSpot) {
  const AudioClip radio("RadioStation2", 240, ""), door("DoorClose", 0.6, ""),
      birds("SparrowsChirp", 12, "");
  const AudioClip* clips[] = {&radio, &door, &birds};
  ClipSounds ahead;
  for (const AudioClip* clip : clips) ahead.makeAhead(*clip);
  ahead.makeAhead(door);  // asked for twice, made once
  for (const AudioClip* clip : clips) {
    EXPECT_EQ(ahead.of(*clip).samples, proceduralSound(clip->name(), clip->length()).samples)
        << clip->name();
  }
  // Asked for again later, after the worker ran out of clips: a new worker makes them.
  const AudioClip late("BellStrike3", 3, "");
  ahead.makeAhead(late);
  EXPECT_EQ(ahead.of(late).samples, proceduralSound("BellStrike3", 3).samples);

  ClipSounds abandoned;
  for (const AudioClip* clip : clips) abandoned.makeAhead(*clip);
}

TEST(AudioClips, ClipFileIsPlayedAndAMissingOneFallsBackWithANote) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "glowplug_audio_clips";
  std::filesystem::create_directories(folder);
  {
    WavWriter wav((folder / "tone.wav").string());
    std::vector<float> tone(2 * 24000);
    for (size_t i = 0; i < 24000; ++i)
      tone[2 * i] = tone[2 * i + 1] = 0.5f * std::sin(static_cast<float>(i) * 0.0575f);
    wav.write(tone.data(), 24000);
  }
  ClipSounds sounds;
  std::ostringstream notes;
  sounds.setNotes(&notes);
  sounds.setDataFolder(folder.string());
  const ClipSound& fromFile = sounds.of(AudioClip("Tone", 0.5, "tone.wav"));
  ASSERT_EQ(fromFile.samples.size(), 24000u);
  EXPECT_NEAR(fromFile.samples[100], 0.5f * std::sin(100 * 0.0575f), 1e-3);
  EXPECT_EQ(notes.str(), "");

  const AudioClip missing("DoorClose", 0.6, "sounds/door_close.ogg");
  const ClipSound& fallback = sounds.of(missing);
  sounds.of(missing);
  EXPECT_EQ(fallback.samples, proceduralSound("DoorClose", 0.6).samples);
  const std::string said = notes.str();
  EXPECT_NE(said.find("door_close.ogg"), std::string::npos);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1)
      << "one note, not one per play: " << said;
}

TEST(AudioClips, WavCaptureHasAFixedUpHeader) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "glowplug_capture_test.wav").string();
  {
    WavWriter wav(path);
    const std::vector<float> frames(2 * 4800, 0.25f);
    wav.write(frames.data(), 4800);
    wav.write(frames.data(), 4800);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 9600u * 4);
  DecodedAudio back;
  std::string error;
  ASSERT_TRUE(readWav(path, back, error)) << error;
  EXPECT_EQ(back.sampleRate, AudioMixer::kSampleRate);
  ASSERT_EQ(back.mono.size(), 9600u);
  EXPECT_NEAR(back.mono[5000], 0.25f, 1e-4);
}

TEST(AudioClips, NotAWavFileIsRefused) {
  const std::string path = (std::filesystem::temp_directory_path() / "glowplug_not_a.wav").string();
  std::ofstream(path) << "hello";
  DecodedAudio out;
  std::string error;
  EXPECT_FALSE(readWav(path, out, error));
  EXPECT_NE(error.find("not a WAV"), std::string::npos);
}

// A capture of the radio: station one, station two, and the noise between, for listening to.
TEST(AudioClips, CaptureOfTheRadioIsWritten) {
  auto run = test::SceneRun::fromText(R"({"assets": {"clips": [
      {"name": "RadioStation1", "length": 240}, {"name": "RadioStation2", "length": 240},
      {"name": "RadioNoise", "length": 30}]},
    "objects": [{"name": "Listener", "components": [{"type": "Camera"}]},
      {"name": "Radio", "position": [0, 0, 1], "components": [
        {"type": "AudioSource", "clip": "RadioStation1", "loop": true}]}]})");
  AudioMixer mixer;
  WavWriter wav("/tmp/glowplug_radio.wav");
  auto* radio = run->scene().find("Radio")->component<AudioSource>();
  for (const char* clip : {"RadioStation1", "RadioNoise", "RadioStation2"}) {
    radio->clip = dynamic_cast<AudioClip*>(run->scene().findAsset(clip));
    radio->Play();
    const test::Stereo part = test::playSeconds(*run, mixer, 4);
    EXPECT_GT(part.rms(), 0.02) << clip;
    wav.write(part.samples.data(), static_cast<int>(part.frames()));
  }
}

}  // namespace
}  // namespace glowplug
