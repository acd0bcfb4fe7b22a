// The mixer on small scenes: stopping, muting, one-shots over a loop, distance and direction,
// sources on the interface, delayed plays, a new scene, and the same input giving the same
// samples.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio_source.h"
#include "tests/frontend/audio_fixture.h"

namespace glowplug {
namespace {

// A listener at the origin looking along +z, and one looping hum at `position`.
std::string humScene(const std::string& position, const std::string& extra = "") {
  // `extra` is pasted straight after the Hum object, inside the objects array, so it must be empty
  // or begin with a comma. The same holds for `position`, which goes in as raw JSON, brackets
  // included.
  return R"({"assets": {"clips": [{"name": "FlatFridgeHum", "length": 3},
                                  {"name": "DoorClose", "length": 0.6},
                                  {"name": "SwitchClickOn", "length": 0.15}]},
    "objects": [
      {"name": "Listener", "components": [{"type": "Camera"}]},
      {"name": "Hum", "position": )" +
         position +
         R"(, "components": [{"type": "AudioSource", "clip": "FlatFridgeHum", "loop": true}]})" +
         extra + "]}";
}

// Keeps one scene and one mixer together, so that successive plays carry on from each other's
// state. Members are destroyed in reverse order: the mixer goes before the run it was synced to.
struct Scene1 {
  explicit Scene1(const std::string& text) : run(test::SceneRun::fromText(text)) {}
  // Both lookups are dereferenced unchecked, so the path must name an object in the scene that
  // carries an AudioSource.
  AudioSource& source(const char* path) {
    return *run->scene().find(path)->component<AudioSource>();
  }
  // Each call returns only its own stretch, so frame 0 of the result is the moment of the call,
  // however much was played before.
  test::Stereo play(double seconds) { return test::playSeconds(*run, mixer, seconds); }

  std::unique_ptr<test::SceneRun> run;
  AudioMixer mixer;
};

// Frames after the start of a mix that are still allowed to sound after a stop.
constexpr size_t kStopFade = 6 * AudioMixer::kSampleRate / 1000;

TEST(AudioMixer, StoppedSourceFadesOutWithinMilliseconds) {
  Scene1 s(humScene("[0, 0, 1]"));
  // Heard first, so that the silence measured later can only come from the stop.
  const test::Stereo before = s.play(1);
  ASSERT_GT(before.rms(), 0.01) << "the hum is heard";
  s.source("Hum").Stop();
  const test::Stereo after = s.play(0.5);
  EXPECT_EQ(after.rms(kStopFade, after.frames()), 0.0) << "silent a few ms after the stop";
  // No click: the fade takes the level down in small steps.
  float biggestStep = 0;
  // The left channel is enough, as the hum is straight ahead and sounds alike on both sides.
  for (size_t i = 1; i < kStopFade; ++i)
    biggestStep = std::max(biggestStep, std::fabs(after.left(i) - after.left(i - 1)));
  EXPECT_LT(biggestStep, 0.1f);
}

TEST(AudioMixer, MuteSilencesWithoutStopping) {
  Scene1 s(humScene("[0, 0, 1]"));
  s.play(0.5);
  s.source("Hum").mute = true;
  const test::Stereo muted = s.play(0.5);
  EXPECT_TRUE(s.source("Hum").isPlaying());
  // The first 50 ms are left out, which gives the level time to come down after the mute.
  EXPECT_LT(muted.rms(test::framesOf(0.05), muted.frames()), 1e-6);
  s.source("Hum").mute = false;
  EXPECT_GT(s.play(0.5).rms(), 0.01) << "unmuted, the hum goes on";
}

// The same hum played twice, once with a door shutting over it half a second in.
TEST(AudioMixer, OneShotSoundsOverTheMainClip) {
  // Each call builds a fresh scene and mixer, so the two recordings differ in nothing but the
  // door.
  auto hum = [](bool door) {
    Scene1 s(humScene("[0, 0, 1]"));
    test::Stereo out = s.play(0.5);
    if (door)
      s.source("Hum").PlayOneShot(dynamic_cast<AudioClip*>(s.run->scene().findAsset("DoorClose")));
    const test::Stereo more = s.play(2);
    EXPECT_TRUE(s.source("Hum").isPlaying());
    out.samples.insert(out.samples.end(), more.samples.begin(), more.samples.end());
    return out;
  };
  const test::Stereo alone = hum(false);
  const test::Stereo withDoor = hum(true);
  test::Stereo difference = withDoor;
  // Subtracting sample by sample cancels the hum and leaves the door alone. This works only
  // because equal input mixes to identical samples, which SameInputGivesTheSameSamples checks.
  for (size_t i = 0; i < difference.samples.size(); ++i) difference.samples[i] -= alone.samples[i];
  EXPECT_EQ(difference.rms(0, test::framesOf(0.5)), 0.0) << "nothing before the door";
  // The door clip lasts 0.6 s and starts at 0.5 s, so this window, ending at 1.1 s, spans it
  // exactly.
  EXPECT_GT(difference.rms(test::framesOf(0.5), test::framesOf(1.1)), 0.03) << "the door is heard";
  // Well after the door has ended at 1.1 s; the recording runs to 2.5 s.
  const size_t later = test::framesOf(2);
  EXPECT_NEAR(withDoor.rms(later, withDoor.frames()), alone.rms(later, alone.frames()), 0.01)
      << "the hum went on underneath";
}

TEST(AudioMixer, DistanceQuietensAndDirectionLeans) {
  struct Case {
    const char* position;
    double loudness;  // expected rms relative to the hum 1 m ahead, within 30%
    double rightOverLeft;
  };
  const Case cases[] = {
      {"[0, 0, 1]", 1, 1},     {"[0, 0, 10]", 0.15, 1},   {"[0, 0, 70]", 0, 1},
      {"[5, 0, 0]", 0.3, 1.5}, {"[-5, 0, 0]", 0.3, 0.67},
  };
  const double reference = Scene1(humScene("[0, 0, 1]")).play(1).rms();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const test::Stereo heard = Scene1(humScene(c.position)).play(1);
    // The margin scales with the expectation: 0.15 allows 0.105 to 0.195. For the hum at 70 m it
    // shrinks to 1e-9, which demands silence.
    EXPECT_NEAR(heard.rms() / reference, c.loudness, 0.3 * c.loudness + 1e-9);
    // A silent case has no left level to divide by.
    if (c.loudness == 0) continue;
    const double ratio = heard.rms(1, 0, heard.frames()) / heard.rms(0, 0, heard.frames());
    // For the sources at the side the table's ratio is a limit to be passed, not a value to be
    // met: 5 m to the right must give more than 1.5, and 5 m to the left less than 0.67.
    if (c.rightOverLeft > 1) {
      EXPECT_GT(ratio, c.rightOverLeft);
    } else if (c.rightOverLeft < 1) {
      EXPECT_LT(ratio, c.rightOverLeft);
    } else {
      EXPECT_NEAR(ratio, 1, 0.01);
    }
  }
}

TEST(AudioMixer, SourceOnTheInterfaceIsCentredAtFullVolume) {
  // The panel lies 30 m to the right, so a beeper placed in the world like any other source would
  // come out faint and leaning right.
  const std::string button = R"(, {"name": "Panel", "position": [30, 0, 0],
      "components": [{"type": "Button", "rect": [0, 0, 100, 100]}],
      "children": [{"name": "Beeper", "components": [{"type": "AudioSource", "clip": "FlatFridgeHum", "loop": true}]}]})";
  Scene1 s(humScene("[0, 0, 200]", button));  // the hum itself is out of earshot
  const test::Stereo heard = s.play(1);
  const double reference = Scene1(humScene("[0, 0, 1]")).play(1).rms();
  EXPECT_NEAR(heard.rms(0, 0, heard.frames()), heard.rms(1, 0, heard.frames()), 1e-6);
  EXPECT_NEAR(heard.rms(), reference, 0.1 * reference);
}

TEST(AudioMixer, DelayedPlayStartsAtItsTime) {
  Scene1 s(humScene("[0, 0, 200]", R"(, {"name": "Switch", "position": [0, 0, 1],
      "components": [{"type": "AudioSource", "clip": "SwitchClickOn", "playOnAwake": false}]})"));
  s.play(0.5);
  s.source("Switch").PlayDelayed(0.5);
  const test::Stereo heard = s.play(1);
  // If nothing ever sounds, the search ends at the full second, and the upper limit below fails.
  size_t onset = 0;
  while (onset < heard.frames() && std::fabs(heard.left(onset)) < 1e-4f) ++onset;
  // The click's own attack lies a few milliseconds into the clip.
  EXPECT_GE(onset, test::framesOf(0.5));
  EXPECT_LE(onset, test::framesOf(0.51));
}

TEST(AudioMixer, NewSceneDropsEveryVoice) {
  Scene1 first(humScene("[0, 0, 1]"));
  first.play(0.5);
  auto quiet = test::SceneRun::fromText(R"({"objects": [{"name": "Nothing"}]})");
  quiet->frames(1);
  // The mixer that was playing the first scene's hum is now handed another scene, one without
  // sources.
  first.mixer.sync(&quiet->scene(), quiet->engine());
  std::vector<float> out(2 * 4800);
  first.mixer.mix(out.data(), 4800);
  // Measured from the very first frame: unlike a stopped source, a dropped voice gets no fade.
  EXPECT_EQ(test::Stereo{out}.rms(), 0.0);
}

// The same frames and actions give the same samples, bit for bit.
TEST(AudioMixer, SameInputGivesTheSameSamples) {
  auto run = [] {
    Scene1 s(humScene("[2, 0, 3]"));
    test::Stereo out = s.play(0.3);
    s.source("Hum").pitch = 1.3f;
    s.source("Hum").PlayOneShot(dynamic_cast<AudioClip*>(s.run->scene().findAsset("DoorClose")));
    const test::Stereo more = s.play(0.7);
    out.samples.insert(out.samples.end(), more.samples.begin(), more.samples.end());
    return out.samples;
  };
  // Vectors compare by length and then by exact float equality, with no tolerance.
  EXPECT_EQ(run(), run());
}

TEST(AudioMixer, ManySoundsAtOnceStayWithinFullScale) {
  // With the hum of humScene itself this makes 31 loops of one clip, whose sum has to be held
  // within the range.
  std::string crowd;
  for (int i = 0; i < 30; ++i) {
    crowd +=
        R"(, {"name": "Hum)" + std::to_string(i) +
        R"(", "components": [{"type": "AudioSource", "clip": "FlatFridgeHum", "loop": true}]})";
  }
  Scene1 s(humScene("[0, 0, 1]", crowd));
  const test::Stereo heard = s.play(1);
  EXPECT_LE(heard.peak(), 1.0);
  // Guards against meeting the peak limit by mixing next to nothing.
  EXPECT_GT(heard.rms(), 0.1);
}

TEST(AudioMixer, FramesForCarriesTheFractions) {
  AudioMixer mixer;
  int total = 0;
  // Frame times alternate between about 15.7 and 17.7 ms and add up to 10 s. Dropping the fraction
  // at each call could lose up to one sample frame every time, hundreds over the 600 calls, while
  // the check allows one in all.
  for (int i = 0; i < 600; ++i) total += mixer.framesFor(1.0 / 60 + (i % 2 ? 0.001 : -0.001));
  EXPECT_NEAR(total, 10 * AudioMixer::kSampleRate, 1);
}

}  // namespace
}  // namespace glowplug
