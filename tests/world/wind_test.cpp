// The countryside's wind as the location ships it: heard at its outdoor volume, turned down
// while the player is in the cottage's room and up again outside, and left alone by anything
// else that comes in.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_source.h"
#include "tests/support/game_scene.h"

namespace glowplug::test {
namespace {

// The cottage's room is centred on (10, 0, 14); the yard before it is open ground.
const Vec3 kInTheRoom{10, 1, 14.5};
const Vec3 kInTheYard{10, 1, 5};

TEST(CountrysideWind, DropsInsideTheCottageAndRisesOutside) {
  GameScene countryside("Countryside");
  AudioSource& wind = *countryside.object("Player/Wind").component<AudioSource>();
  EXPECT_TRUE(wind.isPlaying());
  std::string log = std::to_string(wind.volume).substr(0, 4);
  for (Vec3 at : {kInTheYard, kInTheRoom, kInTheRoom, kInTheYard, kInTheRoom}) {
    countryside.object("Player").setPosition(at);
    countryside.frames(5);
    log += " " + std::to_string(wind.volume).substr(0, 4);
  }
  EXPECT_EQ(log, "0.70 0.70 0.15 0.15 0.70 0.15");
  EXPECT_TRUE(wind.isPlaying()) << "the wind is only turned down, never stopped";
}

TEST(CountrysideWind, OnlyThePlayerIsSheltered) {
  GameScene countryside("Countryside");
  AudioSource& wind = *countryside.object("Player/Wind").component<AudioSource>();
  countryside.object("Props/Bucket").setPosition(kInTheRoom);
  countryside.frames(10);
  EXPECT_FLOAT_EQ(wind.volume, 0.7f);
  countryside.object("Player").setPosition(kInTheRoom);
  countryside.frames(5);
  countryside.object("Props/Bucket").setPosition(kInTheYard);
  countryside.frames(10);
  EXPECT_FLOAT_EQ(wind.volume, 0.15f) << "the bucket leaving the room does not bring the wind in";
}

}  // namespace
}  // namespace glowplug::test
