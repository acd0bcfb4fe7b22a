// A picture's sound track played through a speaker of the set: it starts with the picture, stops
// with it, and a speaker shared by several pictures (a set's channels) carries whichever started
// last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio_source.h"
#include "engine/render.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

// Checks how video players share one speaker, by showing and hiding their objects and reading
// which clip the speaker plays. Each test builds its own fixture, whose members depend on
// declaration order: the world makes the scene, the scene makes the objects, and the components
// attach to those. Both pictures begin hidden, so a test decides which starts first.
struct Set {
  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene& scene = *building;
  SceneObject& speakerObject = scene.createObject("Speaker");
  AudioSource& speaker = world.add<AudioSource>(scene, speakerObject);
  SceneObject& first = scene.createObject("First");
  SceneObject& second = scene.createObject("Second");
  VideoPlayer& one = world.add<VideoPlayer>(scene, first);
  VideoPlayer& two = world.add<VideoPlayer>(scene, second);

  Set() {
    speaker.playOnAwake = false;
    speaker.volume = 0.3f;
    first.setActive(false);
    second.setActive(false);
    wire(one, "News", "NewsSound");
    wire(two, "Snow", "Hiss");
    // Moving the pointer leaves building null but the scene at the same address, so the references
    // taken above stay valid.
    world.engine.setScene(std::move(building));
    world.frames(1);
  }
  void wire(VideoPlayer& player, const char* video, const char* sound) {
    player.clip =
        &static_cast<VideoClip&>(scene.addAsset(std::make_unique<VideoClip>(video, 30.0, "")));
    player.sound =
        &static_cast<AudioClip&>(scene.addAsset(std::make_unique<AudioClip>(sound, 30.0, "")));
    player.audioOutput = &speaker;
  }
  // Empty means the speaker is stopped or has no clip.
  std::string heard() const {
    return speaker.isPlaying() && speaker.clip ? speaker.clip->name() : "";
  }
};

TEST(VideoSound, TheTrackStartsAndStopsWithThePicture) {
  Set set;
  EXPECT_EQ(set.heard(), "");
  set.first.setActive(true);
  EXPECT_EQ(set.heard(), "NewsSound");
  EXPECT_TRUE(set.speaker.loop) << "a looping picture loops its sound";
  EXPECT_FLOAT_EQ(set.speaker.volume, 0.3f) << "the set's volume stays the set's";
  set.world.frames(30);
  // Thirty frames at 1/60 s each make 0.5 s, far short of the 30 s clip, so looping has not
  // wrapped the time.
  EXPECT_NEAR(set.speaker.time(), 0.5, 1e-6);
  set.first.setActive(false);
  EXPECT_EQ(set.heard(), "");
  set.first.setActive(true);
  EXPECT_DOUBLE_EQ(set.speaker.time(), 0.0) << "a new picture starts its sound from the beginning";
}

// Whichever order a set shows the next and hides the last in, the one shown is heard.
TEST(VideoSound, ASharedSpeakerCarriesTheLastPictureStarted) {
  Set set;
  set.first.setActive(true);
  set.second.setActive(true);
  // The first picture no longer holds the speaker, so hiding it must not cut off the second's
  // Hiss.
  set.first.setActive(false);
  EXPECT_EQ(set.heard(), "Hiss");
  set.first.setActive(true);
  set.second.setActive(false);
  EXPECT_EQ(set.heard(), "NewsSound");
}

TEST(VideoSound, APictureWithoutATrackLeavesTheSpeakerAlone) {
  Set set;
  set.two.sound = nullptr;
  set.first.setActive(true);
  set.second.setActive(true);
  EXPECT_EQ(set.heard(), "NewsSound");
  set.second.setActive(false);
  EXPECT_EQ(set.heard(), "NewsSound");
  // Cleared while NewsSound is playing, so hiding the picture can no longer reach the speaker and
  // the sound carries on.
  set.one.audioOutput = nullptr;
  set.first.setActive(false);
  EXPECT_EQ(set.heard(), "NewsSound") << "a player without a speaker has nothing to stop";
}

}  // namespace
}  // namespace glowplug
