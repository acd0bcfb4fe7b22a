// The trafficker's car once awake: it runs after its victim and matches its speed close
// behind, brakes hard when the victim slows, kidnaps a walking player who stays beside it, and
// stops for good when its chase time is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/lamp_glow.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/wheel_collider.h"
#include "player/player_movement.h"
#include "tests/traffic/trafficker_world.h"

namespace glowplug {
namespace {

using test::onOff;
using test::TraffickerRoad;

WheelCollider& wheel(const TraffickerRoad& road, const char* name) {
  return *road.find(std::string("Trafficker/") + name)->component<WheelCollider>();
}

struct PursuitCase {
  float victimKmh;
  bool holdsOn;  // still within reach 6 s after coming up behind the victim
};

void PrintTo(const PursuitCase& c, std::ostream* os) {
  *os << c.victimKmh << " km/h";
}

class TraffickerPursuit : public ::testing::TestWithParam<PursuitCase> {};

// Woken as the victim drives by, the car runs after it and comes up behind it in its lane, then
// keeps within 13 m at the victim's speed, braking hard whenever it is faster, never touching it
// (their middles stay more than the 4.65 m of half their lengths apart). Braking so much harder
// than it drives, it drifts back: a victim as slow as 30 km/h slips out of its reach in a brake
// phase, and there it stands, its brakes on, as the victim drives away.
TEST_P(TraffickerPursuit, ItComesUpBehindTheVictimAndHoldsItsSpeed) {
  const float victim = GetParam().victimKmh;
  TraffickerRoad road;
  road.start();
  road.driveTaxi(victim);
  double caughtUp = 0;
  float slowest = 1000, fastest = 0, nearest = 1000, farthest = 0;
  road.run(40, [&] {
    nearest = std::min(nearest, road.gap());
    const bool behindInTheLane = road.car->position().x > 5 && road.gap() < 13;
    if (caughtUp == 0 && behindInTheLane) caughtUp = road.seconds();
    if (caughtUp == 0 || road.seconds() < caughtUp + 3 || road.seconds() > caughtUp + 6) return;
    slowest = std::min(slowest, road.speedKmh());
    fastest = std::max(fastest, road.speedKmh());
    farthest = std::max(farthest, road.gap());
    // The exhaust follows the speed: 0.8 at rest up to 2.2 at 160 km/h.
    EXPECT_NEAR(road.driver->ExhaustSource->pitch, 0.8f + 1.4f * road.speedKmh() / 160, 0.01);
  });
  ASSERT_GT(caughtUp, 0) << "it never came up behind the victim";
  EXPECT_GT(nearest, 4.65f);
  EXPECT_EQ(farthest < 13, GetParam().holdsOn) << "farthest " << farthest;
  if (GetParam().holdsOn) {
    EXPECT_NEAR(slowest, victim, 3) << "fastest " << fastest;
    EXPECT_NEAR(fastest, victim, 3) << "slowest " << slowest;
  } else {
    EXPECT_LT(road.speedKmh(), 1);
    EXPECT_GT(road.gap(), 50);
  }
}

INSTANTIATE_TEST_SUITE_P(VictimSpeeds, TraffickerPursuit,
                         ::testing::Values(PursuitCase{30, false}, PursuitCase{40, true},
                                           PursuitCase{60, true}),
                         [](const auto& p) {
                           return std::to_string(static_cast<int>(p.param.victimKmh)) + "kmh";
                         });

// Beyond 13 m the car keeps the torques it was last given: right after the victim has passed it
// runs on at full drive, steering at the victim all the while.
TEST(TraffickerAI, OutOfReachItKeepsTheDriveItHadAndSteersAtTheVictim) {
  TraffickerRoad road;
  road.start();
  road.driveTaxi(40);
  road.run(6);
  ASSERT_GT(road.number("DistanceLenght"), 13);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRL").motorTorque, 480);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRR").motorTorque, 480);
  EXPECT_FLOAT_EQ(wheel(road, "WheelFL").brakeTorque, 0);
  // Turned from straight ahead (+z) towards the victim, ahead and to the right.
  const Vec3 forward = road.car->forward();
  EXPECT_GT(forward.x, 0.1f);
  EXPECT_GT(forward.z, 0.5f);
}

// The victim slows below 25 km/h: hard brakes on all four wheels, no drive, the throttle ramp
// back at 0, the heading kept. Fast again but out of reach, it starts the ramp from 0 yet keeps
// its brakes: the victim has got away.
TEST(TraffickerAI, ItBrakesHardWhenTheVictimSlowsAndLosesAVictimThatGetsAway) {
  TraffickerRoad road;
  road.start();
  road.driveTaxi(40);
  road.run(20);
  ASSERT_LT(road.gap(), 13);
  road.driveTaxi(20);
  road.run(20.1);
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    EXPECT_FLOAT_EQ(wheel(road, w).brakeTorque, 3600) << w;
  }
  EXPECT_FLOAT_EQ(wheel(road, "WheelRL").motorTorque, 0);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRR").motorTorque, 0);
  EXPECT_FLOAT_EQ(road.number("AcceleratorConst"), 0);
  const Vec3 heading = road.car->forward();
  road.run(23);
  EXPECT_LT(road.speedKmh(), 1);
  EXPECT_NEAR(dot(road.car->forward(), heading), 1, 1e-4);
  road.driveTaxi(50);
  road.run(23.26);
  EXPECT_NEAR(road.number("AcceleratorConst"), 0.5, 0.03);  // a quarter of a second of ramp
  road.run(30);
  EXPECT_GT(road.gap(), 40);
  EXPECT_LT(road.speedKmh(), 1);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRR").brakeTorque, 3600);
}

// The walking player beside the car, from `in` for `stay` seconds (then far away again).
struct KidnapCase {
  const char* name;
  double stay;
  bool kidnapped;
};

void PrintTo(const KidnapCase& c, std::ostream* os) {
  *os << c.name;
}

class TraffickerKidnap : public ::testing::TestWithParam<KidnapCase> {};

std::string kidnapLog(TraffickerRoad& road, double stay, double until) {
  SceneObject* player = road.find("Player");
  auto* movement = player->component<PlayerMovement>();
  auto* capsule = player->component<CharacterController>();
  const auto screen =
      road.watch("screen", [&] { return onOff(road.find("KidnappingScreen")->activeSelf()); });
  const auto victim = road.watch("victim", [&] { return onOff(road.taxi->activeSelf()); });
  const auto walking = road.watch("walking", [&] { return onOff(movement->enabled()); });
  const auto inWorld = road.watch("capsule", [&] { return onOff(capsule->enabled()); });
  const auto car = road.watch("car", [&] { return onOff(road.car->activeSelf()); });
  road.driver->StartUpTheEngine();
  road.run(1);
  player->setPosition({1.5f, 1, 2});  // by the driver's door
  road.run(1 + stay, [&] { screen(), victim(), walking(), inWorld(), car(); });
  if (road.find("KidnappingScreen")->activeSelf() == false && capsule->enabled()) {
    player->setPosition({-30, 1, 0});
  }
  road.run(until, [&] { screen(), victim(), walking(), inWorld(), car(); });
  return road.joined();
}

// The counter needs five whole seconds in the volume (counted from the step after the player
// stepped in at 1 s); then the screen covers the view, the taxi is gone and the player cannot
// move, and five seconds later the player stands at the set-down place and walks again, the
// screen and the car gone and the taxi still hidden. It happens once.
TEST_P(TraffickerKidnap, FiveSecondsBesideTheCarKidnapTheWalkingPlayer) {
  TraffickerRoad road;
  road.start();
  const std::string log = kidnapLog(road, GetParam().stay, 20);
  if (!GetParam().kidnapped) {
    EXPECT_EQ(log, "");
    EXPECT_FLOAT_EQ(road.number("KidnapDuration"), 0);
    return;
  }
  EXPECT_EQ(log,
            "screen=on@6.04 victim=off@6.04 walking=off@6.04 capsule=off@6.04 "
            "screen=off@11.04 walking=on@11.04 capsule=on@11.04 car=off@11.04");
  const Vec3 at = road.find("Player")->position();
  EXPECT_NEAR(at.x, 60, 0.01);
  EXPECT_NEAR(at.z, -40, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Stays, TraffickerKidnap,
                         ::testing::Values(KidnapCase{"steps_out_after_4_9_s", 4.9, false},
                                           KidnapCase{"stays_5_s", 5.1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Stepping out at 4.9 s sets the counter back: stepping in again needs another full 5 s.
TEST(TraffickerAI, StepppingOutStartsTheKidnapCounterAgain) {
  TraffickerRoad road;
  road.start();
  SceneObject* player = road.find("Player");
  road.driver->StartUpTheEngine();
  road.run(1);
  player->setPosition({1.5f, 1, 2});
  road.run(5.9);
  player->setPosition({-30, 1, 0});
  road.run(6.5);
  EXPECT_FLOAT_EQ(road.number("KidnapDuration"), 0);
  player->setPosition({1.5f, 1, 2});
  road.run(11.4);
  EXPECT_FALSE(road.find("KidnappingScreen")->activeSelf());
  road.run(11.6);
  EXPECT_TRUE(road.find("KidnappingScreen")->activeSelf());
}

// 25 minutes after it woke the car stops for good: rear brakes at one unit, the tail lights and
// the exhaust out, the driver switched off. The chase time is a float summed step by step, so it
// passes 1500 s a little under a second early (at 1499.2 s).
TEST(TraffickerAI, TheChaseEndsAfterTwentyFiveMinutes) {
  TraffickerRoad road;
  road.start();
  road.driver->StartUpTheEngine();
  road.run(1498.5);
  EXPECT_TRUE(road.driver->enabled());
  EXPECT_TRUE(road.driver->TailLights->isKeywordEnabled(kEmissionKeyword));
  EXPECT_TRUE(road.find("Trafficker/Engine")->activeSelf());
  road.run(1500);
  EXPECT_FALSE(road.driver->enabled());
  EXPECT_FALSE(road.driver->TailLights->isKeywordEnabled(kEmissionKeyword));
  EXPECT_FALSE(road.find("Trafficker/Engine")->activeSelf());
  EXPECT_FLOAT_EQ(wheel(road, "WheelRL").brakeTorque, 1200);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRR").brakeTorque, 1200);
}

// Ending in the middle of following, while it drives to keep up, the car stops where it is and
// stays: the step ends with the chase, so no later stage hands the wheels their drive again.
TEST(TraffickerAI, AChaseThatEndsWhileFollowingLeavesTheCarStandingForGood) {
  TraffickerRoad road;
  road.set("Sensor#TraffickerAI.DurationOfTheChase", 20).start();
  road.driveTaxi(40);
  road.run(22);
  road.driveTaxi(48);  // pulls ahead, so the car is driving to keep up when its time runs out
  road.run(24.5);
  ASSERT_FALSE(road.driver->enabled());
  EXPECT_FLOAT_EQ(wheel(road, "WheelRL").motorTorque, 0);
  EXPECT_FLOAT_EQ(wheel(road, "WheelRR").motorTorque, 0);
  road.run(30);
  const Vec3 stopped = road.car->position();
  EXPECT_LT(road.speedKmh(), 0.5f);
  road.run(40);
  EXPECT_LT(distance(road.car->position(), stopped), 0.05f);
}

}  // namespace
}  // namespace glowplug
