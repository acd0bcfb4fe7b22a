// The traffic driver on a straight road: the real car piece on real physics, the real marker
// pieces, stand-ins for the player's car and the walking player, and logs of what the driver
// did and when.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/traffic/traffic_road.h"

namespace glowplug {
namespace {

using test::onOff;
using test::TrafficRoad;

// A number rounded to whole units, for logs.
std::string whole(float v) {
  return std::to_string(static_cast<int>(std::lround(v)));
}

// ---- Loading --------------------------------------------------------------------------------

TEST(TrafficAI, ThePieceWiresItsOwnCarAndStartsAtCruisingSpeed) {
  TrafficRoad road;
  road.start();
  TrafficAI& ai = *road.driver;
  EXPECT_EQ(ai.CarBody, road.car->component<Rigidbody>());
  EXPECT_EQ(ai.CarAxis, road.car);
  EXPECT_EQ(ai.WheelUnitRL, road.find("Car/WheelRL")->component<WheelCollider>());
  EXPECT_EQ(ai.WheelRR, road.find("Car/Model/WheelRR"));
  EXPECT_EQ(ai.HornSource, road.find("Car/Horn")->component<AudioSource>());
  const Vec3 com = ai.CarBody->centerOfMass();
  EXPECT_NEAR(com.y, 0.35f, 1e-5f);
  EXPECT_NEAR(com.z, 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(road.number("SpeedLimit"), 50);  // the piece's normal limit, the town's
  EXPECT_FALSE(ai.HornSource->enabled());
  EXPECT_TRUE(road.engine.logLines().empty());
}

TEST(TrafficAI, AnUnwiredDriverSaysWhatIsMissingAndKeepsRunning) {
  TrafficRoad road;
  road.add(R"({"name": "Bare", "components": [{"type": "TrafficAI"}]})");
  road.start();
  auto* bare = road.find("Bare")->component<TrafficAI>();
  bare->ChaseMe();
  road.runUntil(1);
  std::string all;
  for (const auto& line : road.engine.logLines()) all += line + "\n";
  for (const char* field : {"CarBody", "CenterOfMass", "CarAxis", "WheelUnitFL", "WheelUnitRR",
                            "Waypoints", "ChasingObj"}) {
    EXPECT_NE(all.find(std::string("Bare#TrafficAI: ") + field + " is not set"), std::string::npos)
        << field << "\n"
        << all;
  }
}

// ---- Speed control --------------------------------------------------------------------------

// A rear-wheel-drive car that has once been held at a limit by reverse torque drives again with
// free-rolling front wheels, so it regains a higher limit.
TEST(TrafficAI, RearWheelDriveRegainsItsLimitAfterSlowing) {
  TrafficRoad road;
  road.marker("speed_limit_marker", "LL", 40, "Low")
      .marker("speed_limit_marker", "NL", 200, "Normal");
  road.start();
  TrafficAI& ai = *road.driver;
  // The front wheels are never driven; they only take the reverse torque that slows the car.
  float frontMost = 0, frontLeast = 0, lowest = 1000, highest = 0;
  road.runUntil(40, [&] {
    frontMost = std::max(frontMost, ai.WheelUnitFL->motorTorque);
    frontLeast = std::min(frontLeast, ai.WheelUnitFL->motorTorque);
    const float v = road.number("CurrentSpeed");
    if (road.number("SpeedLimit") == 30 && road.seconds() > 12) {
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
  });
  EXPECT_FLOAT_EQ(frontMost, 0);
  EXPECT_FLOAT_EQ(frontLeast, -300);
  EXPECT_GT(lowest, 27);
  EXPECT_LT(highest, 32);
  EXPECT_FLOAT_EQ(road.number("SpeedLimit"), 50);
  EXPECT_GT(road.number("CurrentSpeed"), 47);
  EXPECT_LT(road.number("CurrentSpeed"), 52);
}

struct MarkerCase {
  std::vector<std::string> tags;  // markers passed in this order
  float limit;                    // SpeedLimit afterwards
  bool awd;                       // AWD afterwards
  float frontTorqueDriving;       // front wheels' motor torque while driving below the limit
};

// Names the case by its markers, for readable and stable test names.
std::string markerNames(const MarkerCase& c) {
  std::string n;
  for (const auto& t : c.tags) n += (n.empty() ? "" : "_then_") + t;
  return n;
}
void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << markerNames(c);
}

class TrafficMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(TrafficMarkers, EachMarkerSetsItsLimitOrDriveUntilTheNext) {
  const MarkerCase& c = GetParam();
  TrafficRoad road;
  for (size_t i = 0; i < c.tags.size(); ++i) {
    road.marker("speed_limit_marker", c.tags[i], 15.0f + 15.0f * static_cast<float>(i),
                "M" + std::to_string(i));
  }
  road.start();
  road.runUntil(12);
  EXPECT_FLOAT_EQ(road.number("SpeedLimit"), c.limit);
  EXPECT_EQ(road.driver->AWD, c.awd);
  // Drive below the limit for one frame and look at the front wheels.
  road.driver->WheelUnitFL->motorTorque = 123;
  test::writeField(*road.driver, "SpeedLimit", 500);
  road.runUntil(12.1);
  EXPECT_FLOAT_EQ(road.driver->WheelUnitFL->motorTorque, c.frontTorqueDriving);
  EXPECT_FLOAT_EQ(road.driver->WheelUnitRL->motorTorque, 300);
}

INSTANTIATE_TEST_SUITE_P(Markers, TrafficMarkers,
                         ::testing::Values(MarkerCase{{"LL"}, 30, false, 0},
                                           MarkerCase{{"HL"}, 120, false, 0},
                                           MarkerCase{{"LL", "NL"}, 50, false, 0},
                                           MarkerCase{{"HL", "LL"}, 30, false, 0},
                                           MarkerCase{{"AWD"}, 50, true, 300},
                                           MarkerCase{{"AWD", "SWD"}, 50, false, 0},
                                           MarkerCase{{"Untagged", "Finish"}, 50, false, 0}),
                         [](const auto& p) { return markerNames(p.param); });

TEST(TrafficAI, ExhaustPitchFollowsTheSpeedAndStaysAtRestPitchWithNoTopSpeed) {
  for (float top : {120.0f, 0.0f}) {
    TrafficRoad road;
    road.set("Sensor#TrafficAI.MaxSpeed", top);
    road.start();
    float worst = 0;
    road.runUntil(8, [&] {
      const float v = road.number("CurrentSpeed");
      const float expected = top > 0 ? 1 + 0.7f * v / top : 1;
      worst = std::max(worst, std::abs(road.driver->ExhauseSource->pitch - expected));
    });
    EXPECT_LT(worst, 1e-5f) << top;
    EXPECT_TRUE(std::isfinite(road.driver->ExhauseSource->pitch));
  }
}

// ---- Brake points and obstacles -------------------------------------------------------------

TEST(TrafficAI, ABrakePointHoldsTheBrakesForBrakingTimeEvenWhileTheCarStaysInside) {
  TrafficRoad road;
  // A long brake zone the car cannot leave within the braking time.
  road.add(R"({"name": "Zone", "tag": "Stop", "position": [0, 1, 40],
               "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 40]}]})");
  road.start();
  auto braking = road.watch("braking", [&] { return onOff(road.flag("isBraking")); });
  auto brakes = road.watch("brake", [&] { return whole(road.driver->WheelUnitRR->brakeTorque); });
  road.runUntil(12, [&] {
    braking();
    brakes();
  });
  EXPECT_EQ(road.joined(), "braking=on@2.5 brake=3000@2.5 braking=off@4.0 brake=0@4.0");
}

struct ObstacleCase {
  const char* name;
  const char* object;  // scene data of the obstacle, 25 m ahead
  bool sbe;
  const char* expected;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficObstacles : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(TrafficObstacles, TheCarStopsShortOfThePlayerOrTheTaxiAndDrivesOnWhenTheyGo) {
  const ObstacleCase& c = GetParam();
  TrafficRoad road;
  road.add(c.object).set("Sensor#TrafficAI.SBE", c.sbe);
  road.start();
  SceneObject* obstacle = road.find("Obstacle");
  auto braking = road.watch("braking", [&] { return onOff(road.flag("isBraking")); });
  auto horn = road.watch("horn", [&] { return onOff(road.driver->HornSource->enabled()); });
  float closest = 1000;
  road.runUntil(14, [&] {
    braking();
    horn();
    closest = std::min(closest, obstacle->position().z - road.car->position().z);
  });
  const bool brakes = road.flag("isBraking");
  if (brakes) {
    EXPECT_LT(road.number("CurrentSpeed"), 0.5f);
    EXPECT_GT(closest, 3.0f);  // the car's front is 2.2 m ahead of its centre
  }
  road.note("gone");
  obstacle->setPosition({40, 0.9f, 0});
  road.runUntil(18, [&] {
    braking();
    horn();
  });
  EXPECT_GT(road.number("CurrentSpeed"), 10);
  EXPECT_EQ(road.joined(), c.expected) << c.name;
}

constexpr const char* kTaxiStandIn =
    R"({"name": "Obstacle", "tag": "Car", "layer": "Car", "position": [0, 0.9, 25],
        "components": [{"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})";
constexpr const char* kWalkingPlayer =
    R"({"name": "Obstacle", "tag": "Player", "layer": "WalkingPlayer", "position": [0, 0.9, 25],
        "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.3}]})";
constexpr const char* kUntaggedPost =
    R"({"name": "Obstacle", "position": [0, 0.9, 25],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]})";

INSTANTIATE_TEST_SUITE_P(
    Obstacles, TrafficObstacles,
    ::testing::Values(
        ObstacleCase{"taxi, silent", kTaxiStandIn, false,
                     "braking=on@3.2 gone@14.0 braking=off@14.0"},
        ObstacleCase{"taxi, horn", kTaxiStandIn, true,
                     "braking=on@3.2 horn=on@3.2 gone@14.0 braking=off@14.0 horn=off@14.0"},
        // The walker's layer passes through car bodies; the car's trigger volume still sees it.
        ObstacleCase{"walking player, horn", kWalkingPlayer, true,
                     "braking=on@3.6 horn=on@3.6 gone@14.0 braking=off@14.0 horn=off@14.0"},
        ObstacleCase{"untagged", kUntaggedPost, true, "gone@14.0"}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Braking is one flag for brake points and obstacles, but no release lets the car go while the
// player or the taxi it stopped for is still in front: not the brake point's timer, not leaving
// the brake point, not another obstacle leaving.
struct ReleaseCase {
  const char* name;
  std::vector<const char*> objects;  // scene data, the car standing at the origin
  std::vector<std::pair<double, const char*>> removals;  // at these seconds, moved off the road
  const char* expected;                                  // what the car's brakes did
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficBrakeRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(TrafficBrakeRelease, TheCarStaysBrakedWhileWhatItStoppedForIsInFront) {
  const ReleaseCase& c = GetParam();
  TrafficRoad road;
  for (const char* object : c.objects) road.add(object);
  road.start();
  const float startZ = road.car->position().z;
  auto braking = road.watch("braking", [&] { return onOff(road.flag("isBraking")); });
  road.note("braking=" + onOff(road.flag("isBraking")));
  size_t next = 0;
  road.runUntil(8, [&] {
    braking();
    if (next < c.removals.size() && road.seconds() >= c.removals[next].first - 1e-6) {
      road.note(std::string("gone:") + c.removals[next].second);
      road.find(c.removals[next].second)->setPosition({40, 1, 0});
      ++next;
    }
  });
  EXPECT_EQ(road.joined(), c.expected) << c.name;
  if (road.flag("isBraking")) {
    EXPECT_NEAR(road.car->position().z, startZ, 0.05f);
  }
}

constexpr const char* kTaxiAhead =
    R"({"name": "Taxi", "tag": "Car", "layer": "Car", "position": [0, 0.9, 9],
        "components": [{"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})";
constexpr const char* kWalkerAhead =
    R"({"name": "Walker", "tag": "Player", "layer": "WalkingPlayer", "position": [0.4, 0.9, 5],
        "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.3}]})";
constexpr const char* kStopLine =
    R"({"piece": "pieces/brake_point.json", "name": "StopLine", "position": [0, 1, 4]})";

INSTANTIATE_TEST_SUITE_P(
    Release, TrafficBrakeRelease,
    ::testing::Values(
        // The brake point's timer runs out 1.5 s after the car met it; the taxi is still there.
        ReleaseCase{
            "taxi ahead, brake point's timer", {kTaxiAhead, kStopLine}, {}, "braking=on@0.0"},
        ReleaseCase{"taxi ahead, brake point left",
                    {kTaxiAhead, kStopLine},
                    {{0.5, "StopLine"}, {3, "Taxi"}},
                    "braking=on@0.0 gone:StopLine@0.5 gone:Taxi@3.0 braking=off@3.0"},
        ReleaseCase{"walker and taxi, the walker goes",
                    {kTaxiAhead, kWalkerAhead},
                    {{1, "Walker"}, {4, "Taxi"}},
                    "braking=on@0.0 gone:Walker@1.0 gone:Taxi@4.0 braking=off@4.0"},
        // With nothing in front the brake point alone decides: 1.5 s, or leaving it.
        ReleaseCase{"brake point alone", {kStopLine}, {}, "braking=on@0.0 braking=off@1.5"},
        ReleaseCase{"brake point left, nothing in front",
                    {kStopLine},
                    {{0.5, "StopLine"}},
                    "braking=on@0.0 gone:StopLine@0.5 braking=off@0.5"}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TrafficAI, BelowTheCrawlSpeedTheMotorsKeepTheirLastTorqueAndTheBrakesHoldTheCar) {
  TrafficRoad road;
  road.add(kTaxiStandIn);
  road.start();
  road.runUntil(10);
  ASSERT_TRUE(road.flag("isBraking"));
  const float z = road.car->position().z;
  road.runUntil(14);
  TrafficAI& ai = *road.driver;
  for (WheelCollider* w : {ai.WheelUnitFL, ai.WheelUnitFR, ai.WheelUnitRL, ai.WheelUnitRR}) {
    EXPECT_FLOAT_EQ(w->motorTorque, -300);
    EXPECT_FLOAT_EQ(w->brakeTorque, 3000);
  }
  // Reverse torque on free wheels would back the car away by metres in these 4 s.
  EXPECT_NEAR(road.car->position().z, z, 0.05f);
}

// ---- Steering -------------------------------------------------------------------------------

TEST(TrafficAI, TheCarLapsItsLoopPointByPointAndTheModelsFollowTheWheels) {
  TrafficRoad road;
  road.add(R"({"name": "Loop", "children": [
      {"name": "A", "position": [0, 0.14, 30]}, {"name": "B", "position": [30, 0.14, 60]},
      {"name": "C", "position": [60, 0.14, 30]}, {"name": "D", "position": [30, 0.14, 0]}]})");
  road.set("Sensor#TrafficAI.Waypoints", {"/Loop/A", "/Loop/B", "/Loop/C", "/Loop/D"});
  road.set("Sensor#TrafficAI.CruzeSpeed", 30);
  road.start();
  auto next = road.watch("next", [&] { return std::to_string(road.index("WaypointLength")); });
  float modelError = 0;
  road.runUntil(45, [&] {
    next();
    Vec3 p;
    Quat q;
    road.driver->WheelUnitFR->getWorldPose(p, q);
    modelError = std::max(modelError, distance(p, road.driver->WheelFR->position()));
  });
  EXPECT_EQ(road.joined(),
            "next=1@6.3 next=2@11.3 next=3@17.0 next=0@22.6 next=1@28.2 next=2@33.8 next=3@39.4");
  EXPECT_LT(modelError, 1e-4f);
  EXPECT_FLOAT_EQ(road.driver->WheelUnitFL->steerAngle, 0);
}

// ---- Chasing --------------------------------------------------------------------------------

TEST(TrafficAI, AChaseLastsItsDurationFromTheFirstStartAndThenTheRouteResumes) {
  TrafficRoad road;
  road.add(R"({"name": "Quarry", "position": [60, 0.14, 60]})");
  road.set("Sensor#TrafficAI.ChasingObj", {"/Quarry"});
  road.set("Sensor#TrafficAI.DurationOfChase", 5);
  road.start();
  auto chase = road.watch("chase", [&] { return onOff(road.flag("isChase")); });
  auto limit = road.watch("limit", [&] { return whole(road.number("SpeedLimit")); });
  auto runTo = [&](double s) {
    road.runUntil(s, [&] {
      chase();
      limit();
    });
  };
  runTo(1);
  road.driver->ChaseMe();
  runTo(3);
  road.driver->ChaseMe();  // again while it runs: not lengthened
  runTo(5);
  const Vec3 heading = road.car->forward();
  EXPECT_GT(heading.x, 0.3f);  // turned towards the quarry, off the straight route
  runTo(9);
  EXPECT_EQ(road.joined(), "chase=on@1.0 limit=90@1.0 chase=off@6.0");
  EXPECT_FLOAT_EQ(road.number("ChaseDuration"), 0);
  EXPECT_EQ(road.index("WaypointLength"), 0);
  EXPECT_LT(road.car->forward().x, heading.x);  // turning back towards the route point
}

TEST(TrafficAI, MarkersPassedWhileChasingAreIgnoredAndTheChaseSpeedStays) {
  TrafficRoad road;
  road.add(R"({"name": "Ahead", "position": [0, 0.14, 3000]})");
  road.set("Sensor#TrafficAI.ChasingObj", {"/Ahead"});
  road.set("Sensor#TrafficAI.DurationOfChase", 8);
  road.marker("speed_limit_marker", "LL", 20, "Low").marker("speed_limit_marker", "AWD", 30, "Awd");
  road.start();
  road.driver->ChaseMe();
  road.runUntil(12);
  EXPECT_GT(road.car->position().z, 30);
  EXPECT_FALSE(road.flag("isChase"));
  EXPECT_FLOAT_EQ(road.number("SpeedLimit"), 90);
  EXPECT_FALSE(road.driver->AWD);
}

TEST(TrafficAI, ASingleChasePointIsHeadedForAgainEachTimeItIsReached) {
  TrafficRoad road;
  road.add(R"({"name": "Post", "position": [0, 0.14, 20]})");
  road.set("Sensor#TrafficAI.ChasingObj", {"/Post"});
  road.start();
  road.driver->ChaseMe();
  bool reached = false;
  road.runUntil(6, [&] {
    reached = reached || distance(road.car->position(), road.find("Post")->position()) < 3;
    EXPECT_EQ(road.index("ChasingPointLength"), 0);
  });
  EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace glowplug
