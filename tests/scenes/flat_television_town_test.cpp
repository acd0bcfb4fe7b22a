// The clock's night call in the town watches the flat's television: it is armed only while the
// set shows a picture, on whichever channel.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_object.h"
#include "player/interactable.h"
#include "player/turner.h"
#include "tests/support/game_scene.h"
#include "world/day_cycle.h"

namespace glowplug {
namespace {

using test::GameScene;

const std::string kSet = "Buildings/FlatHome/LivingRoom/Television";

TEST(FlatTelevisionInTown, TheNightCallWatchesThePictureOnEveryChannel) {
  GameScene town("Town", 12);
  const DayCycle* clock = town.object("Sun").component<DayCycle>();
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(clock->TV_Screen, nullptr);
  EXPECT_FALSE(clock->TV_Screen->activeInHierarchy()) << "the set starts off";

  town.object(kSet + "/PowerButton").component<Interactable>()->onInteract.invoke();
  for (int channel = 1; channel <= 4; ++channel) {
    EXPECT_TRUE(clock->TV_Screen->activeInHierarchy()) << "channel " << channel;
    town.object(kSet + "/ChannelKnob").component<Turner>()->Up.invoke();
  }
  town.object("Buildings/FlatHome/Hall/MeterBox/BreakerOne")
      .component<Interactable>()
      ->onInteract.invoke();
  EXPECT_FALSE(clock->TV_Screen->activeInHierarchy()) << "no power, no picture";
}

}  // namespace
}  // namespace glowplug
