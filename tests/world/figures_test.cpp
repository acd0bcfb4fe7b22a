// The standing figure of pieces/idle_figure.json: the body turning to face a car about the
// vertical only, the hand's swing up and down, the head's random glances with their one-second
// turns, each told by the poses it takes at fixed frames. The road atlas of pieces/road_atlas.json
// is here too, as the other small thing of the street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math.h"
#include "tests/world/ambience_scene.h"
#include "world/npc_hand_mover.h"
#include "world/npc_head_rotator.h"
#include "world/road_atals_opener.h"

namespace glowplug::test {
namespace {

// The figure at (0, 0, 5) facing the car's stand-in.
const char* const kFigure = R"(
  {"piece": "pieces/idle_figure.json", "name": "Figure", "position": [0, 0, 5],
   "set": {"#NPCBodyRotator.CarTransform": "CarBody"}})";

float degreesBetween(Quat a, Quat b) {
  return Quat::angle(a, b);
}

// The compass heading of the figure's forward (+Z) in degrees, 0 along +Z, 90 along +X.
float headingOf(const SceneObject& o) {
  const Vec3 f = o.rotation() * Vec3{0, 0, 1};
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

TEST(NPCBodyRotator, TurnsToFaceTheCarAboutTheVerticalOnly) {
  struct Case {
    Vec3 car;
    float heading;
  };
  // East, north, west and south of the figure, some high above it or below: the figure never
  // leans. Right above it there is nothing to face and it keeps its heading.
  const std::vector<Case> cases = {{{10, 1, 5}, 90},   {{0, 30, 15}, 0}, {{-4, -2, 5}, -90},
                                   {{0, 1, -20}, 180}, {{3, 8, 8}, 45},  {{0, 40, 5}, 45}};
  Ambience a(kFigure);
  for (const Case& c : cases) {
    a.put("CarBody", c.car, 2);
    const SceneObject& figure = a.at("Figure");
    const Vec3 up = figure.rotation() * Vec3{0, 1, 0};
    float heading = headingOf(figure);
    if (c.heading == 180 && heading < 0) heading += 360;
    EXPECT_NEAR(heading, c.heading, 0.01f) << c.car.x << ", " << c.car.y << ", " << c.car.z;
    EXPECT_NEAR(up.y, 1, 1e-5f) << "leans with the car at " << c.car.y;
  }
}

// The piece's arm swings over 1.4 s (70 frames) from hanging (0 degrees) to raised (140 degrees
// about its own Z) and back, without a jump where a swing turns. The load's frame is frame 1.
TEST(NPCHandMover, RisesOverItsDurationFallsOverTheSameAndRepeats) {
  Ambience a(kFigure);
  NPCHandMover& hand = a.component<NPCHandMover>("Figure/Shoulder");
  std::string log;
  float widestStep = 0;
  Quat previous = a.at("Figure/Shoulder").localRotation();
  for (int k = 2; k <= 300; ++k) {
    a.frames(1);
    const Quat pose = a.at("Figure/Shoulder").localRotation();
    widestStep = std::max(widestStep, degreesBetween(previous, pose));
    previous = pose;
    if (degreesBetween(pose, hand.IdleQut) < 0.5f) log += " rest@" + std::to_string(k);
    if (degreesBetween(pose, hand.RotateQut) < 0.5f) log += " raised@" + std::to_string(k);
    if (k == 35 || k == 105) {
      EXPECT_NEAR(degreesBetween(pose, hand.IdleQut), 70, 1) << "half-way at frame " << k;
    }
  }
  EXPECT_EQ(log, " raised@70 rest@140 raised@210 rest@280");
  EXPECT_LT(widestStep, 2.1f) << "140 degrees over 70 frames is 2 a frame";
}

TEST(NPCHandMover, WithoutAPositiveDurationTheHandRestsAndTheSceneSaysWhy) {
  for (const char* duration : {"0", "-1"}) {
    Ambience a(std::string(R"(
      {"piece": "pieces/idle_figure.json", "name": "Figure",
       "set": {"#NPCBodyRotator.CarTransform": "CarBody", "Shoulder#NPCHandMover.DurationOfTheRotate": )") +
               duration + "}}");
    a.frames(100);
    EXPECT_LT(degreesBetween(a.at("Figure/Shoulder").localRotation(), Quat::identity()), 1e-3f);
    ASSERT_EQ(a.lines.size(), 1u) << duration;
    EXPECT_NE(a.lines[0].find("Figure/Shoulder#NPCHandMover: DurationOfTheRotate is"),
              std::string::npos)
        << a.lines[0];
  }
}

// Which of the piece's poses the head is in ("Idle", "Pos1"...), "start" for the scene's, or
// "turning".
std::string headPose(const Ambience& a) {
  const NPCHeadRotator& head = a.component<NPCHeadRotator>("Figure/Head");
  const Quat pose = a.at("Figure/Head").localRotation();
  const std::pair<const char*, Quat> poses[] = {
      {"Idle", head.Idle}, {"Pos1", head.Pos1}, {"Pos2", head.Pos2}, {"Pos3", head.Pos3}};
  for (const auto& [name, q] : poses) {
    if (degreesBetween(pose, q) < 0.05f) return name;
  }
  return "turning";
}

// With the piece's WaitTime of 3 s the head turns for a second, holds for two, and picks again:
// a pick shows the pose it turns from for one more frame, and the wait counted in steps of
// 0.02 s comes to 3 a frame late, so each round is 152 frames, its turn 50 of them. Picks 1, 2,
// 3 and 4 go to Pos2, Pos1, Idle and Pos3; 0 holds the pose for the whole round. The log has
// each change of pose with its frame, the load's frame being frame 1.
TEST(NPCHeadRotator, TurnsForOneSecondHoldsAndPicksAgain) {
  struct Case {
    const char* name;
    std::vector<double> picks;  // the integer draws the head makes, in order
    const char* log;
  };
  const std::vector<Case> cases = {
      {"every pose in turn",
       {1, 4, 2, 3},
       "Idle@1 turning@153 Pos2@202 turning@305 Pos3@354 turning@457 Pos1@506 turning@609 "
       "Idle@658"},
      {"a zero holds the pose for a whole round",
       {1, 0, 4, 0},
       "Idle@1 turning@153 Pos2@202 turning@457 Pos3@506"},
  };
  for (const Case& c : cases) {
    Ambience a(kFigure);
    for (double v : c.picks) a.engine.random().queue(v);
    std::string log;
    std::string last;
    for (int k = 1; k <= 700; ++k) {
      if (k > 1) a.frames(1);
      const std::string now = headPose(a);
      if (now != last) log += (log.empty() ? "" : " ") + now + "@" + std::to_string(k);
      last = now;
    }
    EXPECT_EQ(log, c.log) << c.name;
  }
}

// A wait shorter than the turn cuts each turn off where it stands, and the next starts from the
// target the cut one was heading for: with a wait of 0 the head snaps to the previous target
// every frame and never leaves the poses.
TEST(NPCHeadRotator, AWaitOfZeroPicksEveryFrameAndJumpsToThePreviousTarget) {
  Ambience a(R"(
    {"piece": "pieces/idle_figure.json", "name": "Figure",
     "set": {"#NPCBodyRotator.CarTransform": "CarBody", "Head#NPCHeadRotator.WaitTime": 0}})",
             {1, 2, 4, 3, 1});
  std::string log = headPose(a);
  for (int k = 0; k < 4; ++k) {
    a.frames(1);
    log += " " + headPose(a);
  }
  // The load's frame picked Pos2 and still showed the scene's pose, which is Idle.
  EXPECT_EQ(log, "Idle Pos2 Pos1 Pos3 Idle");
}

// Opening the atlas twice: the open sound, then the close sound, and the spread ends hidden.
TEST(RoadAtalsOpener, OpensAndClosesWithTheBookSounds) {
  Ambience a(R"({"piece": "pieces/road_atlas.json", "name": "Atlas"})");
  RoadAtalsOpener& atlas = a.component<RoadAtalsOpener>("Atlas");
  a.mark();
  EXPECT_FALSE(a.at("Atlas/Open").activeSelf());
  atlas.OpenTheRoadAtlas();
  a.frames(1);
  atlas.OpenTheRoadAtlas();
  a.frames(1);
  EXPECT_EQ(a.takeLog(), "on:Atlas/Open@0 sound:AtlasOpen@0 off:Atlas/Open@1 sound:AtlasClose@1");
  EXPECT_FALSE(a.at("Atlas/Open").activeSelf());
  EXPECT_TRUE(a.lines.empty());
}

}  // namespace
}  // namespace glowplug::test
