// The audio model: play on awake, restarts only on a real change of state, one-shots, pitch,
// delayed play, mute, and the sound events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

// Checks how a source's main clip and its one-shots respond to scene start, activation, pitch,
// looping, delays, stopping and muting. Each behaviour test builds a fresh world, sets the
// source's fields, calls start() to hand the scene to the engine and run frame 1, then steps whole
// frames and reads the source or the event log. Fields that matter at awake therefore have to be
// set before start(). Durations are counted in frames of 1/60 s, so 30 frames are 0.5 s. The last
// test only looks up names in the type registry.
constexpr double kFrame = 1.0 / 60.0;

// A scene with one audio source on "Holder/Speaker" and a few clips, plus a log of sound events
// as "type:clip@frame".
struct AudioWorld {
  // Member order matters here: the scene comes from the world, the objects and source from the
  // scene, and the clip() initializers use the scene too, so each must be declared after what it
  // needs.
  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  SceneObject& holder = building->createObject("Holder");
  SceneObject& speaker = building->createObject("Speaker", &holder);
  AudioSource& source = world.add<AudioSource>(*building, speaker);
  AudioClip& song = clip("Song", 2.0);
  AudioClip& beep = clip("Beep", 0.5);
  AudioClip& click = clip("Click", 0.1);
  std::vector<std::string> events;

  AudioWorld() {
    // Registered before the scene is set, so events of frame 1 are caught. The callback holds
    // this, so the fixture has to stay where it was built.
    world.engine.onEvent([this](const Event& e) {
      // rfind with start position 0 can match only at the beginning, which makes this a prefix
      // test.
      if (e.type.rfind("sound_", 0) != 0) return;
      events.push_back(e.type + ":" + e.data.value("clip", "") + "@" + std::to_string(e.frame));
    });
  }
  // Usable only before start(), because it adds to the scene that start() gives away. The cast is
  // valid since the asset passed in is an AudioClip.
  AudioClip& clip(const std::string& name, double length) {
    return static_cast<AudioClip&>(
        building->addAsset(std::make_unique<AudioClip>(name, length, name + ".ogg")));
  }
  // Loads the scene and runs its first frame.
  void start() {
    // Ownership of the scene moves to the engine and building becomes null. The scene itself stays
    // at its address, so the references to objects, source and clips still hold. Call this once
    // per world.
    world.engine.setScene(std::move(building));
    world.frames(1);
  }
  void frames(int n) { world.frames(n); }
  std::string log() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

TEST(AudioSource, PlaysOnAwakeFromTheStartAtSceneLoad) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.start();
  EXPECT_TRUE(w.source.isPlaying());
  EXPECT_DOUBLE_EQ(w.source.time(), 0.0);
  // Frame 1 left the position at 0, so these 30 frames alone account for the 0.5 s.
  w.frames(30);
  EXPECT_NEAR(w.source.time(), 0.5, 1e-9);
  EXPECT_EQ(w.log(), "sound_played:Song@1");
}

TEST(AudioSource, WithoutPlayOnAwakeOrClipNothingSounds) {
  AudioWorld quiet;
  quiet.source.clip = &quiet.song;
  quiet.source.playOnAwake = false;
  quiet.start();
  EXPECT_FALSE(quiet.source.isPlaying());

  // Here playOnAwake keeps its default and the clip is missing, so neither awake nor an explicit
  // Play() may start anything or log an event.
  AudioWorld empty;
  empty.start();
  empty.source.Play();
  EXPECT_FALSE(empty.source.isPlaying());
  EXPECT_EQ(quiet.log() + empty.log(), "");
}

// Only a real change of the active-and-enabled state restarts a playing clip.
TEST(AudioSource, RestartsOnlyWhenItReallyBecomesActive) {
  struct Case {
    const char* name;
    std::function<void(AudioWorld&)> act;
    bool restarts;
  };
  const std::vector<Case> cases = {
      {"enable an enabled source", [](AudioWorld& w) { w.source.setEnabled(true); }, false},
      {"enable it twice",
       [](AudioWorld& w) {
         w.source.setEnabled(true);
         w.source.setEnabled(true);
       },
       false},
      {"activate an active object", [](AudioWorld& w) { w.speaker.setActive(true); }, false},
      {"activate an active parent", [](AudioWorld& w) { w.holder.setActive(true); }, false},
      {"disable and enable",
       [](AudioWorld& w) {
         w.source.setEnabled(false);
         w.source.setEnabled(true);
       },
       true},
      {"deactivate and activate",
       [](AudioWorld& w) {
         w.speaker.setActive(false);
         w.speaker.setActive(true);
       },
       true},
      {"deactivate and activate the parent",
       [](AudioWorld& w) {
         w.holder.setActive(false);
         w.holder.setActive(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioWorld w;
    w.source.clip = &w.song;
    w.start();
    // Frames 1 to 31 have now run and the song stands at 0.5 s, which tells a restart (0) from an
    // undisturbed clip (0.5).
    w.frames(30);
    c.act(w);
    EXPECT_TRUE(w.source.isPlaying());
    if (c.restarts) {
      EXPECT_DOUBLE_EQ(w.source.time(), 0.0);
      // No frame runs between the action and these checks, so the stop and the new start must both
      // happen inside the calls and carry frame 31.
      EXPECT_EQ(w.log(), "sound_played:Song@1 sound_stopped:Song@31 sound_played:Song@31");
    } else {
      EXPECT_NEAR(w.source.time(), 0.5, 1e-9);
      EXPECT_EQ(w.log(), "sound_played:Song@1");
    }
  }
}

TEST(AudioSource, OneShotsOverlapAndLeaveTheClipAlone) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.start();
  w.source.PlayOneShot(&w.beep);
  w.frames(6);  // 0.1 s
  w.source.PlayOneShot(&w.click, 0.5f);
  ASSERT_EQ(w.source.sounding().size(), 2u);
  EXPECT_EQ(w.source.clip, &w.song);
  EXPECT_TRUE(w.source.isPlaying());

  w.frames(6);  // the click (0.1 s) is over, the beep (0.5 s) goes on
  // An assertion that ends the test, because the next line indexes the list.
  ASSERT_EQ(w.source.sounding().size(), 1u);
  EXPECT_EQ(w.source.sounding()[0].clip, &w.beep);
  w.frames(18);  // 0.5 s after the beep
  EXPECT_TRUE(w.source.sounding().empty());
  // One-shots that run out log nothing; only their starts appear. The song is untouched
  // throughout, being just 0.5 s into its 2 s.
  EXPECT_EQ(w.log(), "sound_played:Song@1 sound_one_shot:Beep@1 sound_one_shot:Click@7");
}

TEST(AudioSource, DeactivationCutsOneShotsAndTheyDoNotComeBack) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.start();
  w.source.PlayOneShot(&w.beep);
  w.source.PlayOneShot(&w.click);
  // After one frame both one-shots still have time left, so an empty list below can only come from
  // the deactivation.
  w.frames(1);
  w.holder.setActive(false);
  EXPECT_TRUE(w.source.sounding().empty());
  EXPECT_FALSE(w.source.isPlaying());
  w.holder.setActive(true);
  EXPECT_TRUE(w.source.sounding().empty());
  EXPECT_TRUE(w.source.isPlaying());  // the main clip plays on awake again
}

TEST(AudioSource, StopCutsEverything) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.start();
  w.source.PlayOneShot(&w.beep);
  w.frames(1);
  w.source.Stop();
  EXPECT_FALSE(w.source.isPlaying());
  EXPECT_TRUE(w.source.sounding().empty());
  w.source.Stop();  // nothing left to stop: no second event
  // Cutting the beep adds no event of its own; the single stop belongs to the main clip.
  EXPECT_EQ(w.log(), "sound_played:Song@1 sound_one_shot:Beep@1 sound_stopped:Song@2");
}

// A non-looping clip lasts length / |pitch| seconds of game time.
TEST(AudioSource, ClipEndsAfterItsLengthAtThePitch) {
  struct Case {
    float pitch;
    bool loop;
    int lastPlayingFrame;  // frames after Play; -1: still playing after 10 s
  };
  // Frames are 60 * length / |pitch|, less one for the last playing frame: the 2 s song at pitch
  // 0.5 takes 240 frames, so it still plays after 239.
  const std::vector<Case> cases = {
      {1.0f, false, 119},  // 2 s
      {2.0f, false, 59},   // 1 s
      {-2.0f, false, 59},  // backwards lasts as long
      {0.5f, false, 239},  // 4 s
      {0.0f, false, -1},   // held: never ends
      {1.0f, true, -1},    // looping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " looping" : ""));
    AudioWorld w;
    w.source.clip = &w.song;
    // Off, so that the count begins at the explicit Play() below and not at scene load.
    w.source.playOnAwake = false;
    w.source.pitch = c.pitch;
    w.source.loop = c.loop;
    w.start();
    w.source.Play();
    if (c.lastPlayingFrame < 0) {
      w.frames(600);
      EXPECT_TRUE(w.source.isPlaying());
      continue;
    }
    w.frames(c.lastPlayingFrame);
    EXPECT_TRUE(w.source.isPlaying());
    w.frames(1);  // the end lands exactly on this frame
    EXPECT_FALSE(w.source.isPlaying());
    // A finished clip reports position 0, not its length.
    EXPECT_DOUBLE_EQ(w.source.time(), 0.0);
  }
}

TEST(AudioSource, LoopingPositionWrapsAtTheClipLength) {
  AudioWorld w;
  w.source.clip = &w.beep;  // 0.5 s
  w.source.loop = true;
  w.start();
  w.frames(42);  // 0.7 s
  // 0.7 s less one clip length of 0.5 s leaves 0.2 s.
  EXPECT_NEAR(w.source.time(), 0.2, 1e-9);
}

TEST(AudioSource, PlayDelayedStartsLaterFromTheBeginning) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.source.playOnAwake = false;
  w.start();
  w.source.PlayDelayed(0.5);
  // The delay of 0.5 s is 30 frames: after 29 the play is still pending, and the 30th starts it at
  // position 0. The 6 frames that follow give 0.1 s.
  w.frames(29);
  EXPECT_FALSE(w.source.isPlaying());
  EXPECT_TRUE(w.source.isPlayPending());
  w.frames(1);
  EXPECT_TRUE(w.source.isPlaying());
  EXPECT_FALSE(w.source.isPlayPending());
  w.frames(6);
  EXPECT_NEAR(w.source.time(), 0.1, 1e-9);
}

TEST(AudioSource, StopCancelsADelayedPlay) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.source.playOnAwake = false;
  w.start();
  w.source.PlayDelayed(0.5);
  w.frames(15);
  w.source.Stop();
  EXPECT_FALSE(w.source.isPlayPending());
  // Runs well past the 30 frames at which the cancelled play was due.
  w.frames(60);
  EXPECT_FALSE(w.source.isPlaying());
}

TEST(AudioSource, DeactivationCancelsADelayedPlay) {
  AudioWorld w;
  w.source.clip = &w.song;
  // With play on awake left on, reactivating would start the song by itself and hide whether the
  // delayed play was dropped.
  w.source.playOnAwake = false;
  w.start();
  w.source.PlayDelayed(0.5);
  w.speaker.setActive(false);
  w.speaker.setActive(true);
  w.frames(60);
  EXPECT_FALSE(w.source.isPlaying());
}

TEST(AudioSource, AnInactiveSourcePlaysNothing) {
  struct Case {
    const char* name;
    std::function<void(AudioWorld&)> silence;
  };
  const std::vector<Case> cases = {
      {"disabled source", [](AudioWorld& w) { w.source.setEnabled(false); }},
      {"inactive object", [](AudioWorld& w) { w.speaker.setActive(false); }},
      {"inactive parent", [](AudioWorld& w) { w.holder.setActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioWorld w;
    w.source.clip = &w.song;
    w.source.playOnAwake = false;
    w.start();
    c.silence(w);
    w.source.PlayOneShot(&w.beep);
    w.source.Play();
    w.source.PlayDelayed(0.1);
    // The delay of 0.1 s is 6 frames, so a delayed play that was wrongly accepted would have
    // started by now.
    w.frames(10);
    EXPECT_TRUE(w.source.sounding().empty());
    EXPECT_FALSE(w.source.isPlaying());
    EXPECT_EQ(w.log(), "");
  }
}

TEST(AudioSource, MuteAndVolumeActOnSoundingOneShots) {
  AudioWorld w;
  w.source.volume = 0.8f;
  w.start();
  w.source.PlayOneShot(&w.song, 0.5f);
  // A copy of the entry. volumeOf combines the shot's own scale with the source's present volume
  // and mute, so the copy still shows later changes: 0.8 * 0.5 = 0.4, then 0 when muted.
  const auto shot = w.source.sounding().at(0);
  EXPECT_FLOAT_EQ(w.source.volumeOf(shot), 0.4f);

  w.source.mute = true;
  ASSERT_EQ(w.source.sounding().size(), 1u);  // muted, not stopped
  EXPECT_FLOAT_EQ(w.source.volumeOf(shot), 0.0f);
  EXPECT_FLOAT_EQ(w.source.effectiveVolume(), 0.0f);

  w.source.mute = false;
  w.source.volume = 0.2f;
  // The same scale with the new volume: 0.2 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(w.source.volumeOf(w.source.sounding().at(0)), 0.1f);
}

TEST(AudioSource, ANewClipIsSilentUntilStarted) {
  AudioWorld w;
  w.source.clip = &w.song;
  w.start();
  // Swapping the clip while the song plays ends isPlaying() at once, with no frame in between, and
  // the new clip waits for Play().
  w.source.clip = &w.beep;
  EXPECT_FALSE(w.source.isPlaying());
  w.source.Play();
  EXPECT_TRUE(w.source.isPlaying());
}

TEST(AudioSource, PlayAndStopAreOperationsForSceneWiring) {
  test::TestWorld world;
  const TypeInfo* type = world.registry.find("AudioSource");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->op("Play"), nullptr);
  EXPECT_NE(type->op("Stop"), nullptr);
  // These are looked up as strings, so renaming one in the component would still compile and only
  // fail here.
  for (const char* f : {"enabled", "clip", "volume", "pitch", "mute", "loop", "playOnAwake"}) {
    EXPECT_NE(type->field(f), nullptr) << f;
  }
}

}  // namespace
}  // namespace glowplug
