// The waypoint traffic car on a straight road: the real car piece on real physics, the real brake
// point piece, stand-ins for the walking player, the bicycle and the player's car, and logs of
// what the driver did and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/traffic/way_points_world.h"

namespace glowplug {
namespace {

using test::walkerAt;
using test::WayPointsWorld;

const std::vector<std::string> kStraightOn = {"/Route/Far"};

// A world whose car drives straight along +z (its only point is far ahead), with `objects`.
WayPointsWorld& straightRoad(WayPointsWorld& w, const std::vector<std::string>& objects = {},
                             const nlohmann::json& sets = {}) {
  w.route({{"Far", {0, 0.14f, 3000}}}).addCar(kStraightOn, sets);
  for (const auto& o : objects) w.add(o);
  return w;
}

std::string whole(float v) {
  return std::to_string(static_cast<int>(std::lround(v)));
}
std::string onOff(bool b) {
  return b ? "on" : "off";
}

std::vector<WheelCollider*> allWheels(const TrafficWayPoints& d) {
  return {d.wheelFL, d.wheelFR, d.wheelRR, d.wheelRL};
}

// The same brake torque on all four wheels, or -1 when they differ.
float commonBrake(const TrafficWayPoints& d) {
  const float b = d.wheelFL->brakeTorque;
  for (WheelCollider* w : allWheels(d)) {
    if (w->brakeTorque != b) return -1;
  }
  return b;
}

// A trigger across the lane at `z` with `tag`, as a marker that has no piece of its own.
std::string lineAt(const std::string& name, const std::string& tag, float z) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 1, )" +
         std::to_string(z) +
         R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1]}]})";
}

std::string brakePointAt(const std::string& name, float z) {
  return R"({"piece": "pieces/brake_point.json", "name": ")" + name + R"(", "position": [0, 1, )" +
         std::to_string(z) + "]}";
}

// ---- Loading and start ----------------------------------------------------------------------

TEST(TrafficWayPoints, ThePieceWiresItsOwnCarAndTheStartTakesItsBodyAndBalance) {
  WayPointsWorld w;
  straightRoad(w);
  w.start();
  TrafficWayPoints& d = *w.driver;
  auto* body = w.car->component<Rigidbody>();
  EXPECT_EQ(test::readField(d, "rb"), nlohmann::json("Car"));
  EXPECT_EQ(d.wheelRL, w.find("Car/WheelRL")->component<WheelCollider>());
  EXPECT_EQ(d.WheelFR, w.find("Car/Model/WheelFR"));
  EXPECT_EQ(d.horn, w.find("Car/Horn")->component<AudioSource>());
  EXPECT_EQ(d.engine, w.find("Car/Engine")->component<AudioSource>());
  EXPECT_EQ(d.effects, w.find("Car/Effects"));
  const Vec3 com = body->centerOfMass();
  EXPECT_NEAR(com.y, 0.35f, 1e-5f);
  EXPECT_NEAR(com.z, 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(w.number("TargetTorque"), 80);
  EXPECT_FALSE(d.horn->enabled());
  EXPECT_TRUE(d.engine->isPlaying());
  // Only the front wheels drive: 80 × 3 each.
  EXPECT_FLOAT_EQ(d.wheelFL->motorTorque, 240);
  EXPECT_FLOAT_EQ(d.wheelFR->motorTorque, 240);
  EXPECT_FLOAT_EQ(d.wheelRL->motorTorque, 0);
  EXPECT_FLOAT_EQ(d.wheelRR->motorTorque, 0);
  EXPECT_TRUE(w.engine.logLines().empty());
}

TEST(TrafficWayPoints, AnUnwiredDriverSaysWhatIsMissingAndKeepsRunning) {
  WayPointsWorld w;
  straightRoad(w);
  w.add(R"({"name": "Bare", "components": [{"type": "TrafficWayPoints"}]})");
  // A route whose points were left empty: the car keeps its heading instead of crashing.
  w.add(R"({"name": "Holes", "components": [{"type": "TrafficWayPoints",
            "WayPoints": [null, null]}]})");
  w.start();
  w.runUntil(1);
  std::string all;
  for (const auto& line : w.engine.logLines()) all += line + "\n";
  for (const char* field : {"rb", "wheelFR", "wheelRL", "WheelFL", "effects", "CenterOfMass",
                            "engine", "horn", "WayPoints"}) {
    EXPECT_NE(all.find(std::string("Bare#TrafficWayPoints: ") + field + " is not set"),
              std::string::npos)
        << field << "\n"
        << all;
  }
  EXPECT_EQ(all.find("Holes#TrafficWayPoints: WayPoints"), std::string::npos) << all;
  EXPECT_EQ(w.find("Holes")->rotation(), Quat::identity());
}

// ---- Drive and engine sound -----------------------------------------------------------------

struct DriveCase {
  const char* name;
  float speedBefore;  // km/h measured in the step before
  bool blocked;
  float frontTorque;  // expected on both front wheels
};

void PrintTo(const DriveCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficWayPointsDrive : public ::testing::TestWithParam<DriveCase> {};

// The step judges by the previous step's speed: forward torque below the top speed, the same
// torque reversed at it or above, none while blocked.
TEST_P(TrafficWayPointsDrive, TheFrontWheelsGetTheTorqueThatTheLastSpeedCallsFor) {
  const DriveCase& c = GetParam();
  WayPointsWorld w;
  straightRoad(w);
  w.start();
  w.runUntil(2);
  test::writeField(*w.driver, "speed", c.speedBefore);
  test::writeField(*w.driver, "isHorn", c.blocked);
  w.runUntil(2.02);
  EXPECT_FLOAT_EQ(w.driver->wheelFL->motorTorque, c.frontTorque);
  EXPECT_FLOAT_EQ(w.driver->wheelFR->motorTorque, c.frontTorque);
  EXPECT_FLOAT_EQ(w.driver->wheelRL->motorTorque, 0);
  EXPECT_FLOAT_EQ(w.driver->wheelRR->motorTorque, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrafficWayPointsDrive,
                         ::testing::Values(DriveCase{"standing", 0, false, 240},
                                           DriveCase{"just_below_top", 79.99f, false, 240},
                                           DriveCase{"at_top", 80, false, -240},
                                           DriveCase{"above_top", 95, false, -240},
                                           DriveCase{"blocked", 40, true, 0},
                                           DriveCase{"blocked_at_top", 80, true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TrafficWayPoints, TheCarIsHeldNarrowlyAroundItsTopSpeedAndTheEnginePitchFollows) {
  WayPointsWorld w;
  straightRoad(w);
  w.start();
  float lowest = 1000, highest = 0, pitchError = 0, rearMost = 0;
  bool forward = false, reverse = false;
  w.runUntil(40, [&] {
    const float v = w.number("speed");
    pitchError = std::max(pitchError, std::abs(w.driver->engine->pitch - (v / 80 * 1.5f + 1)));
    rearMost = std::max({rearMost, std::abs(w.driver->wheelRL->motorTorque),
                         std::abs(w.driver->wheelRR->motorTorque)});
    if (w.seconds() < 25) return;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    forward = forward || w.driver->wheelFL->motorTorque > 0;
    reverse = reverse || w.driver->wheelFL->motorTorque < 0;
  });
  EXPECT_GT(lowest, 79.5f);
  EXPECT_LT(highest, 80.5f);
  EXPECT_TRUE(forward && reverse);
  EXPECT_LT(pitchError, 1e-5f);
  EXPECT_NEAR(w.driver->engine->pitch, 2.5f, 0.01f);
  EXPECT_FLOAT_EQ(rearMost, 0);
  for (WheelCollider* wheel : allWheels(*w.driver)) EXPECT_FLOAT_EQ(wheel->steerAngle, 0);
}

// A top speed of 0 would divide the pitch by zero; the engine stays at its resting pitch.
TEST(TrafficWayPoints, WithNoTopSpeedTheEngineKeepsItsRestingPitch) {
  WayPointsWorld w;
  straightRoad(w, {}, {{"#TrafficWayPoints.MaxSpeed", 0}});
  w.start();
  w.runUntil(3, [&] { ASSERT_FLOAT_EQ(w.driver->engine->pitch, 1) << w.seconds(); });
}

// ---- Waypoints and wheels -------------------------------------------------------------------

TEST(TrafficWayPoints, TheCarLapsItsLoopAndReachingTheLastPointSendsItBackToTheFirst) {
  WayPointsWorld w;
  w.route({{"A", {0, 0.14f, 30}},
           {"B", {30, 0.14f, 60}},
           {"C", {60, 0.14f, 30}},
           {"D", {30, 0.14f, 0}}});
  w.addCar({"/Route/A", "/Route/B", "/Route/C", "/Route/D"}, {{"#TrafficWayPoints.MaxSpeed", 30}});
  w.start();
  auto next = w.watch("next", [&] { return std::to_string(w.index()); });
  float slowest = 1000;
  w.runUntil(45, [&] {
    next();
    if (w.seconds() > 10) slowest = std::min(slowest, w.number("speed"));
  });
  EXPECT_EQ(w.joined(),
            "next=1@7.12 next=2@12.26 next=3@18.38 next=0@24.32 next=1@30.28 next=2@36.24 "
            "next=3@42.20");
  EXPECT_GT(slowest, 15);  // it scrubs speed in the square's corners, but never stops
}

// The models are turned as the wheels were at the start of the step (the world then rolls the
// wheels on), and never moved.
TEST(TrafficWayPoints, TheWheelModelsTakeTheWheelsRotationButKeepTheirPlace) {
  WayPointsWorld w;
  straightRoad(w);
  w.start();
  const TrafficWayPoints& d = *w.driver;
  const std::vector<std::pair<WheelCollider*, SceneObject*>> pairs = {{d.wheelFL, d.WheelFL},
                                                                      {d.wheelFR, d.WheelFR},
                                                                      {d.wheelRL, d.WheelRL},
                                                                      {d.wheelRR, d.WheelRR}};
  std::vector<Vec3> homes;
  for (const auto& [wheel, model] : pairs) homes.push_back(model->localPosition());
  std::vector<Quat> before(pairs.size());
  float rotationError = 0, drift = 0, spun = 0;
  auto takePoses = [&] {
    for (size_t i = 0; i < pairs.size(); ++i) {
      Vec3 p;
      pairs[i].first->getWorldPose(p, before[i]);
    }
  };
  takePoses();
  while (w.seconds() < 10) {
    w.engine.frame();
    for (size_t i = 0; i < pairs.size(); ++i) {
      const SceneObject& model = *pairs[i].second;
      rotationError = std::max(rotationError, Quat::angle(before[i], model.rotation()));
      drift = std::max(drift, distance(homes[i], model.localPosition()));
      spun = std::max(spun, Quat::angle(w.car->rotation(), model.rotation()));
    }
    takePoses();
  }
  EXPECT_LT(rotationError, 0.5f);  // degrees; a step's spin is tens of degrees
  EXPECT_FLOAT_EQ(drift, 0);
  EXPECT_GT(spun, 90);  // the wheels do turn
}

// Two points in one place: the second is reached as soon as it is headed for, but only in the
// next step.
TEST(TrafficWayPoints, NoMoreThanOneWaypointIsPassedInAStep) {
  WayPointsWorld w;
  w.route({{"A", {0, 0.14f, 20}}, {"B", {0, 0.14f, 20}}, {"Far", {0, 0.14f, 3000}}});
  w.addCar({"/Route/A", "/Route/B", "/Route/Far"});
  w.start();
  auto next = w.watch("next", [&] { return std::to_string(w.index()); });
  w.runUntil(8, next);
  EXPECT_EQ(w.joined(), "next=1@5.82 next=2@5.84");
}

// ---- The player and the bicycle in the way --------------------------------------------------

struct BlockCase {
  const char* name;
  std::string obstacle;  // scene data of "Obstacle", 25 m ahead
  double stay;           // s the obstacle stays after the car first sees it
  const char* expected;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficWayPointsBlocked : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TrafficWayPointsBlocked, TheCarStopsShortHonksAfterSixSecondsAndDrivesOnWhenItGoes) {
  const BlockCase& c = GetParam();
  WayPointsWorld w;
  straightRoad(w, {c.obstacle});
  w.start();
  SceneObject* obstacle = w.find("Obstacle");
  auto blocked = w.watch("blocked", [&] { return onOff(w.flag("isHorn")); });
  auto brakes = w.watch("brake", [&] { return whole(commonBrake(*w.driver)); });
  auto horn = w.watch("horn", [&] { return onOff(w.driver->horn->enabled()); });
  auto each = [&] {
    blocked();
    brakes();
    horn();
  };
  double seen = -1;
  float closest = 1000;
  w.runUntil(8, [&] {
    each();
    if (seen < 0 && w.flag("isHorn")) seen = w.seconds();
    closest = std::min(closest, obstacle->position().z - w.car->position().z);
  });
  if (seen >= 0) {
    w.runUntil(seen + c.stay, each);
    EXPECT_LT(w.number("speed"), 0.5f);
    EXPECT_GT(closest, 3.0f);  // the car's front is 2.2 m ahead of its centre
    EXPECT_FLOAT_EQ(w.driver->wheelFL->motorTorque, 0);
  }
  w.note("gone");
  obstacle->setPosition({40, 1, 0});
  w.runUntil(w.seconds() + 3, each);
  EXPECT_GT(w.number("speed"), 10);
  EXPECT_FLOAT_EQ(w.number("hornTime"), 0);
  EXPECT_EQ(w.joined(), c.expected) << c.name;
}

const std::string kWalker = walkerAt("Obstacle", 0, 25);
const std::string kBicycle =
    R"({"name": "Obstacle", "tag": "Bicycle", "position": [0, 1, 25],
        "components": [{"type": "Rigidbody", "isKinematic": true},
                       {"type": "BoxCollider", "size": [0.5, 1.2, 1.8]}]})";
// The player's car is not among what stops these cars: a trigger, so the car can pass it.
const std::string kTaxi =
    R"({"name": "Obstacle", "tag": "Car", "layer": "Car", "position": [0, 1, 25],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.75, 1.2, 4.7]}]})";

INSTANTIATE_TEST_SUITE_P(
    Obstacles, TrafficWayPointsBlocked,
    ::testing::Values(
        BlockCase{"walker leaves after five seconds", kWalker, 5,
                  "blocked=on@5.08 brake=6000@5.08 gone@10.08 blocked=off@10.10 brake=0@10.10"},
        BlockCase{"walker stays seven seconds", kWalker, 7,
                  "blocked=on@5.08 brake=6000@5.08 horn=on@11.10 gone@12.08 blocked=off@12.10 "
                  "brake=0@12.10 horn=off@12.10"},
        BlockCase{"bicycle stays seven seconds", kBicycle, 7,
                  "blocked=on@4.98 brake=6000@4.98 horn=on@11.00 gone@11.98 blocked=off@12.00 "
                  "brake=0@12.00 horn=off@12.00"},
        BlockCase{"the player's car", kTaxi, 0, "gone@8.00"}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TrafficWayPoints, AWalkerWhoComesBackIsCountedFromNothingAgain) {
  WayPointsWorld w;
  straightRoad(w, {walkerAt("Walker", 0, 25)});
  w.start();
  SceneObject* walker = w.find("Walker");
  auto horn = w.watch("horn", [&] { return onOff(w.driver->horn->enabled()); });
  auto blocked = w.watch("blocked", [&] { return onOff(w.flag("isHorn")); });
  auto each = [&] {
    blocked();
    horn();
  };
  w.runUntil(9, each);  // blocked since 5.08
  walker->setPosition({40, 1, 0});
  w.runUntil(9.1, each);  // the car hardly moves in these steps
  walker->setPosition({0, 1, 25});
  w.runUntil(17, each);
  EXPECT_EQ(w.joined(), "blocked=on@5.08 blocked=off@9.02 blocked=on@9.12 horn=on@15.14");
}

// A bicycle that has stopped just inside the far end of the car's volume: the car brakes for it
// and then must stand still. Were it to creep back a few millimetres a second, the bicycle would
// drop out of the volume within seconds, the car would drive up to it again, and the horn,
// counted afresh from every entry, would never sound.
TEST(TrafficWayPoints, ABicycleStoppedAtTheFarEndOfTheVolumeGetsTheHornAfterSixSeconds) {
  // The volume ends 10.2 m ahead of the car's centre; the bicycle is 1.8 m long.
  const std::string atTheEdge =
      R"({"name": "Bicycle", "tag": "Bicycle", "position": [0, 1, 11.08],
          "components": [{"type": "Rigidbody", "isKinematic": true},
                         {"type": "BoxCollider", "size": [0.5, 1.2, 1.8]}]})";
  WayPointsWorld w;
  straightRoad(w, {atTheEdge});
  w.start();
  EXPECT_TRUE(w.flag("isHorn"));  // in the way from the first step
  auto blocked = w.watch("blocked", [&] { return onOff(w.flag("isHorn")); });
  auto horn = w.watch("horn", [&] { return onOff(w.driver->horn->enabled()); });
  auto each = [&] {
    blocked();
    horn();
  };
  w.runUntil(2, each);
  const Vec3 stopped = w.car->position();
  w.runUntil(30, each);
  EXPECT_LT(distance(stopped, w.car->position()), 0.001f);
  w.note("gone");
  w.find("Bicycle")->setPosition({40, 1, 0});
  w.runUntil(30.1, each);
  EXPECT_EQ(w.joined(), "horn=on@6.00 gone@30.00 blocked=off@30.02 horn=off@30.02");
}

// ---- Brake taps -----------------------------------------------------------------------------

struct TapCase {
  const char* name;
  std::vector<std::string> objects;
  const char* expected;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficWayPointsTaps : public ::testing::TestWithParam<TapCase> {};

// "Stop" runs at the next frame, "Stop2" a quarter of a second after the marker: the brakes are
// tapped while the drive goes on.
TEST_P(TrafficWayPointsTaps, AStopMarkerTapsTheBrakesForAQuarterOfASecond) {
  const TapCase& c = GetParam();
  WayPointsWorld w;
  straightRoad(w, c.objects);
  w.start();
  auto brakes = w.watch("brake", [&] { return whole(commonBrake(*w.driver)); });
  auto drive = w.watch("drive", [&] { return whole(w.driver->wheelFL->motorTorque); });
  w.runUntil(10, [&] {
    brakes();
    drive();
  });
  EXPECT_EQ(w.joined(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Markers, TrafficWayPointsTaps,
    ::testing::Values(
        TapCase{"one brake point", {brakePointAt("Stop1", 30)}, "brake=180@5.86 brake=0@6.10"},
        // The second marker's tap is ended by the first one's release.
        TapCase{"two brake points close together",
                {brakePointAt("Stop1", 30), brakePointAt("Stop2", 30.8f)},
                "brake=180@5.86 brake=0@6.10"},
        // A tap never loosens the brakes of a car that stands blocked.
        TapCase{"a walker just past the brake point",
                {brakePointAt("Stop1", 30), walkerAt("Walker", 0, 30.6f)},
                "brake=180@5.86 brake=6000@5.94 drive=0@5.96"}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---- Finish ---------------------------------------------------------------------------------

TEST(TrafficWayPoints, AtTheFinishTheCarParksForGood) {
  WayPointsWorld w;
  straightRoad(w, {lineAt("FinishLine", "Finish", 30)});
  w.start();
  w.runUntil(10);
  TrafficWayPoints& d = *w.driver;
  EXPECT_FALSE(d.enabled());
  EXPECT_FALSE(d.effects->activeSelf());
  EXPECT_FLOAT_EQ(w.number("TargetTorque"), 0);
  EXPECT_FLOAT_EQ(commonBrake(d), 6000);
  EXPECT_FLOAT_EQ(d.wheelFL->motorTorque, 0);
  EXPECT_FLOAT_EQ(d.wheelFR->motorTorque, 0);
  const Vec3 parked = w.car->position();
  w.runUntil(20);
  EXPECT_LT(distance(parked, w.car->position()), 0.02f);
}

// A brake tap still pending when the car parks would lift its parking brakes.
TEST(TrafficWayPoints, ABrakeTapJustBeforeTheFinishDoesNotLiftTheParkingBrakes) {
  WayPointsWorld w;
  straightRoad(w, {brakePointAt("Stop1", 30), lineAt("FinishLine", "Finish", 31)});
  w.start();
  auto brakes = w.watch("brake", [&] { return whole(commonBrake(*w.driver)); });
  w.runUntil(10, brakes);
  EXPECT_EQ(w.joined(), "brake=180@5.86 brake=6000@5.98");
  EXPECT_FALSE(w.driver->isScheduled<&TrafficWayPoints::Stop2>());
}

// Parked while blocked: the parked car counts no horn time, the blocker leaving lifts the brakes
// (the trigger still reaches the disabled driver), and with no drive the car stays where it
// parked.
TEST(TrafficWayPoints, ACarParkedWhileBlockedIsReleasedButDoesNotDriveOff) {
  WayPointsWorld w;
  straightRoad(w, {lineAt("FinishLine", "Finish", 30), walkerAt("Walker", 0, 29.6f)});
  w.start();
  w.runUntil(14);
  ASSERT_FALSE(w.driver->enabled());
  ASSERT_TRUE(w.flag("isHorn"));
  EXPECT_FALSE(w.driver->horn->enabled());
  const Vec3 parked = w.car->position();
  w.find("Walker")->setPosition({40, 1, 0});
  w.runUntil(20);
  EXPECT_FALSE(w.flag("isHorn"));
  EXPECT_FALSE(w.driver->horn->enabled());
  EXPECT_FLOAT_EQ(commonBrake(*w.driver), 0);
  EXPECT_FLOAT_EQ(w.driver->wheelFL->motorTorque, 0);
  EXPECT_LT(distance(parked, w.car->position()), 0.05f);
}

}  // namespace
}  // namespace glowplug
