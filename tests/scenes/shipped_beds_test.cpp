// A night in a location's bed as the shipped scene places it: the use button puts the player
// to sleep, the night picture lies over the on-screen controls, and the location's clock has gone
// on by hours when they wake; in the town the weather has turned too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene_object.h"
#include "player/interactable.h"
#include "tests/support/game_scene.h"
#include "world/day_cycle.h"
#include "world/day_night_cycle.h"
#include "world/snow.h"

namespace glowplug {
namespace {

using test::GameScene;

// The clock each location's sleeper moves on, in hours.
float hourOf(GameScene& scene, const std::string& clock) {
  SceneObject& sun = scene.object(clock);
  if (const DayCycle* town = sun.component<DayCycle>()) return town->RealTime;
  return sun.component<DayNightCycle>()->realTime;
}

struct Bedroom {
  const char* scene;
  const char* bed;      // the bed piece, by its path
  const char* clock;    // the object whose day cycle the sleeper moves on
  double fewest, most;  // hours a sleep there lasts
  double hourSeconds;   // game seconds an hour of that clock lasts
  bool weatherTurns;    // the sleep flips the location's weather ("Weather#Snow")
};

class ShippedBeds : public ::testing::TestWithParam<Bedroom> {};

INSTANTIATE_TEST_SUITE_P(
    Locations, ShippedBeds,
    ::testing::Values(Bedroom{"Town", "FlatBed", "Sun", 3, 12, 120, true},
                      Bedroom{"Countryside", "CottageBed", "Sky/Sun", 6, 12, 15, false}),
    [](const ::testing::TestParamInfo<Bedroom>& b) { return std::string(b.param.scene); });

TEST_P(ShippedBeds, GoingToBedSleepsHoursAndWakesThePlayer) {
  const Bedroom& room = GetParam();
  GameScene scene(room.scene, 22);
  scene.frames(10);
  const std::string bed = room.bed;
  SceneObject& picture = scene.object(bed + "/SleepPicture");
  ASSERT_FALSE(picture.activeInHierarchy());
  const float before = hourOf(scene, room.clock);
  const bool snowing = scene.object("Weather").component<Snow>()->isSnow;

  scene.object(bed + "/Mattress").component<Interactable>()->onInteract.invoke();
  scene.frames(3);
  ASSERT_TRUE(picture.activeInHierarchy()) << "the night picture shows";
  // Drawn after the player's controls, the picture is what a touch in the middle of the screen
  // meets.
  EXPECT_EQ(scene.engine().hitTest({960, 540}), &picture);

  // The picture stays a while, then the player wakes.
  int frames = 0;
  while (picture.activeInHierarchy() && frames < 5000) {
    scene.frames(1);
    ++frames;
  }
  EXPECT_FALSE(picture.activeInHierarchy()) << "still asleep after " << frames << " frames";
  EXPECT_GT(frames, 100) << "the picture went at once";

  const float after = hourOf(scene, room.clock);
  // The clock also ran on as usual while the picture showed.
  const double awake = (frames + 3) / 60.0 / room.hourSeconds;
  const double slept = std::fmod(after - before - awake + 48.0, 24.0);
  EXPECT_GE(slept, room.fewest - 0.05) << "from " << before << " to " << after;
  EXPECT_LE(slept, room.most + 0.05) << "from " << before << " to " << after;
  EXPECT_EQ(scene.object("Weather").component<Snow>()->isSnow, snowing != room.weatherTurns);
}

}  // namespace
}  // namespace glowplug
