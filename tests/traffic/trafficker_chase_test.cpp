// The trafficker's start trigger: the taxi driving into it late at night wakes the trafficker's
// car and arms the telephone's spooky call, once a scene; at other hours it stays armed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/lamp_glow.h"
#include "engine/material.h"
#include "tests/traffic/trafficker_world.h"

namespace glowplug {
namespace {

using test::TraffickerRoad;

bool woken(const TraffickerRoad& road) {
  return road.driver->enabled();
}

struct HourCase {
  const char* name;
  float hour;
  bool starts;
};

void PrintTo(const HourCase& c, std::ostream* os) {
  *os << c.name;
}

class TraffickerStartHours : public ::testing::TestWithParam<HourCase> {};

// The taxi passes the trigger at 40 km/h, 6 m beside the waiting car, 3.5 s after the start.
TEST_P(TraffickerStartHours, TheTaxiWakesTheCarOnlyLateAtNight) {
  TraffickerRoad road;
  road.hour(GetParam().hour).start();
  EXPECT_FALSE(woken(road));
  road.passTheStart(40, 5);
  const bool starts = GetParam().starts;
  EXPECT_EQ(woken(road), starts);
  EXPECT_EQ(road.find("Start")->activeSelf(), !starts);
  EXPECT_EQ(road.find("Trafficker/Engine")->activeSelf(), starts);
  EXPECT_EQ(road.driver->TailLights->isKeywordEnabled(kEmissionKeyword), starts);
  EXPECT_EQ(road.phone->SpookyCallWait, starts);
  EXPECT_EQ(road.phone->isScheduled("SpookiestCall"), starts);
}

INSTANTIATE_TEST_SUITE_P(Hours, TraffickerStartHours,
                         ::testing::Values(HourCase{"at_22_29", 22 + 29 / 60.0f, false},
                                           HourCase{"at_exactly_22_30", 22.5f, false},
                                           HourCase{"at_22_31", 22 + 31 / 60.0f, true},
                                           HourCase{"just_before_midnight", 23.99f, true},
                                           HourCase{"at_exactly_midnight", 0, false},
                                           HourCase{"just_after_midnight", 0.01f, true},
                                           HourCase{"just_before_3_1_hours", 3.09f, true},
                                           HourCase{"at_exactly_3_1_hours", 3.1f, false},
                                           HourCase{"at_noon", 12, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Too early, the trigger lets the taxi by and stays armed; the next pass after 22:30 starts it.
TEST(TraffickerChase, TooEarlyTheTriggerStaysArmedForALaterPass) {
  TraffickerRoad road;
  road.hour(22.4f).start();
  road.passTheStart(40, 5);
  EXPECT_FALSE(woken(road));
  road.clock->RealTime = 22.6f;
  road.taxi->setPosition({6, 0.9f, -10});
  road.run(6.5);
  EXPECT_TRUE(woken(road));
  EXPECT_FALSE(road.find("Start")->activeSelf());
}

// Only the taxi's tag starts it: a walker crossing the trigger does not.
TEST(TraffickerChase, AWalkerInTheTriggerDoesNotStartIt) {
  TraffickerRoad road;
  road.start();
  road.find("Player")->setPosition({6, 1, 0});
  road.run(1);
  EXPECT_FALSE(woken(road));
  EXPECT_TRUE(road.find("Start")->activeSelf());
}

// Once a scene: after a short chase has run out, the taxi passing the same place again at night
// wakes nothing.
TEST(TraffickerChase, TheStartHappensOnceAScene) {
  TraffickerRoad road;
  road.set("Sensor#TraffickerAI.DurationOfTheChase", 2).start();
  road.passTheStart(40, 8);
  ASSERT_FALSE(woken(road));
  ASSERT_FALSE(road.find("Trafficker/Engine")->activeSelf());
  road.taxi->setPosition({6, 0.9f, -10});
  road.run(12);
  EXPECT_FALSE(woken(road));
  EXPECT_FALSE(road.find("Trafficker/Engine")->activeSelf());
}

}  // namespace
}  // namespace glowplug
