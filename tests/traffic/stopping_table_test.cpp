// How the town's traffic car stops, as a table: at each limit its lanes have (the low limit of
// the turns, the normal limit of the straights), for a walker in the lane, for the player's taxi
// standing in the lane, and for the taxi waiting on a brake point. The real car, marker and
// brake-point pieces on a long straight road; the car reaches its limit long before it meets
// what is in its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/traffic/traffic_road.h"

namespace glowplug {
namespace {

using test::TrafficRoad;

// Where the obstacle stands: far enough for the car to reach its limit first.
constexpr float kObstacleZ = 400;
// The car's front bumper is this far ahead of its centre.
constexpr float kCarFront = 2.2f;

struct StopCase {
  const char* name;
  const char* limitTag;  // the lane's limit marker at the start of the road
  float limit;           // km/h it sets
  const char* obstacle;  // scene data, named "Obstacle", standing at kObstacleZ
  float halfLength;      // of the obstacle along the road, m
  bool onBrakePoint;     // a brake point under the obstacle
  float leastGap;        // m from the car's front to the obstacle, at least, standing still
  float mostGap;         // and at most
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class TownCarStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(TownCarStops, AtItsLimitTheCarStopsShortAndWaitsUntilTheWayIsClear) {
  const StopCase& c = GetParam();
  TrafficRoad road;
  road.marker("speed_limit_marker", c.limitTag, 5, "Limit").add(c.obstacle);
  if (c.onBrakePoint) road.marker("brake_point", "Stop", kObstacleZ, "StopLine");
  road.start();
  SceneObject* obstacle = road.find("Obstacle");
  const Vec3 obstacleStart = obstacle->position();
  float speedAtBraking = -1;
  road.runUntil(60, [&] {
    if (speedAtBraking < 0 && road.flag("isBraking")) speedAtBraking = road.number("CurrentSpeed");
  });
  // It met the obstacle at its limit, stopped short of it and touched nothing (the taxi only
  // settles on the ground).
  EXPECT_NEAR(speedAtBraking, c.limit, 1.5f) << c.name;
  const float gap = kObstacleZ - c.halfLength - (road.car->position().z + kCarFront);
  EXPECT_GE(gap, c.leastGap) << c.name;
  EXPECT_LE(gap, c.mostGap) << c.name;
  EXPECT_LT(road.number("CurrentSpeed"), 0.5f) << c.name;
  const Vec3 moved = obstacle->position() - obstacleStart;  // along the road and across it
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.01f) << c.name;
  // Long after any brake point's timer it still waits; once the way is clear it drives on.
  const float waitingZ = road.car->position().z;
  road.runUntil(70);
  EXPECT_TRUE(road.flag("isBraking")) << c.name;
  EXPECT_NEAR(road.car->position().z, waitingZ, 0.05f) << c.name;
  obstacle->setPosition({40, 1, 0});
  road.runUntil(80);
  EXPECT_FALSE(road.flag("isBraking")) << c.name;
  EXPECT_GT(road.car->position().z, waitingZ + 10) << c.name;
}

// The walking player: a capsule on the walkers' layer, which passes through car bodies, so only
// the car's brakes keep it from driving through him.
constexpr const char* kWalker =
    R"({"name": "Obstacle", "tag": "Player", "layer": "WalkingPlayer", "position": [0, 0.9, 400],
        "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.3}]})";
// The player's taxi: a 1,400 kg body of the taxi's size, which a car running into it would push.
constexpr const char* kTaxi =
    R"({"name": "Obstacle", "tag": "Car", "layer": "Car", "position": [0, 0.7, 400],
        "components": [{"type": "Rigidbody", "mass": 1400},
                       {"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})";

INSTANTIATE_TEST_SUITE_P(
    Stopping, TownCarStops,
    ::testing::Values(StopCase{"walker at 30", "LL", 30, kWalker, 0.3f, false, 8, 12},
                      StopCase{"walker at 50", "NL", 50, kWalker, 0.3f, false, 3, 6},
                      StopCase{"taxi ahead at 30", "LL", 30, kTaxi, 2.35f, false, 8, 12},
                      StopCase{"taxi ahead at 50", "NL", 50, kTaxi, 2.35f, false, 3, 6},
                      StopCase{"taxi on a brake point at 30", "LL", 30, kTaxi, 2.35f, true, 8, 12},
                      StopCase{"taxi on a brake point at 50", "NL", 50, kTaxi, 2.35f, true, 3, 6}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The taxi creeping along the lane ahead at 10 km/h: the car closes up at its limit, brakes,
// waits, and drives on once the taxi has drawn away beyond its volume, never touching it.
TEST(TownCarStops, BehindTheTaxiCreepingAheadTheCarStopsAndGoesWithoutTouchingIt) {
  TrafficRoad road;
  road.add(R"({"name": "Obstacle", "tag": "Car", "layer": "Car", "position": [0, 0.7, 120],
               "components": [{"type": "Rigidbody", "mass": 1400, "isKinematic": true},
                              {"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})");
  road.start();
  SceneObject* taxi = road.find("Obstacle");
  constexpr float kCreep = 10 / 3.6f;  // m/s
  float leastGap = 1000;
  int stops = 0;
  bool wasBraking = false;
  road.runUntil(90, [&] {
    Vec3 p = taxi->position();
    p.z += kCreep / 50;
    taxi->setPosition(p);
    leastGap = std::min(leastGap, p.z - 2.35f - (road.car->position().z + kCarFront));
    const bool braking = road.flag("isBraking");
    if (braking && !wasBraking) ++stops;
    wasBraking = braking;
  });
  EXPECT_GT(leastGap, 2.0f);
  EXPECT_GT(stops, 2);                     // it keeps catching up and stopping again
  EXPECT_GT(road.car->position().z, 200);  // and follows the taxi down the road
}

}  // namespace
}  // namespace glowplug
