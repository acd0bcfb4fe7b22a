// A late ride in the town, as scenes/scripts/night_ride.script plays it through the player's own
// controls: the taxi wakes the trafficker's car, which comes after it up the main street and
// stands braked behind it when it stops; the taxi gets away from it; the driver walks back to
// the dark car and is kidnapped, then set down at the cross road's western end.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult nightRide(const char* hour, const char* seed) {
  return test::runInProcess(
      {"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes", "--hour", hour,
       "--seed", seed, "--script",
       std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/scripts/night_ride.script"},
      test::gameRegistry());
}

// The two numbers of a "LABEL: D m at S km/h" note.
void distanceAndSpeed(const std::string& out, const std::string& label, double& metres,
                      double& kmh) {
  std::smatch m;
  const std::regex re(label + ": ([0-9.e+-]+) m at ([0-9.e+-]+) km/h");
  ASSERT_TRUE(std::regex_search(out, m, re)) << label << "\n" << out;
  metres = std::stod(m[1]);
  kmh = std::stod(m[2]);
}

struct NightCase {
  const char* name;
  const char* hour;
  const char* seed;
};

class NightRide : public ::testing::TestWithParam<NightCase> {};

TEST_P(NightRide, TheDarkCarFollowsTheTaxiIsLeftBehindAndKidnapsTheDriverOnFoot) {
  const RunResult r = nightRide(GetParam().hour, GetParam().seed);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" the dark car is awake false\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" stopped; the dark car woke true and the trigger is gone false\n"),
            std::string::npos)
      << r.out;
  // It came up the street after the taxi (it waits 70 m from where the taxi stops) and stands
  // braked behind it. How close depends on how the taxi slows: the dark car brakes hard as soon as
  // the taxi starts to slow, and the autopilot eases the taxi to its stop over a long way, so the
  // car stands well back.
  double metres = 0, kmh = 0;
  distanceAndSpeed(r.out, "behind", metres, kmh);
  EXPECT_LT(metres, 45);
  EXPECT_LT(kmh, 1);
  // Pulling away from a standing start, the taxi is out of its reach before it is fast again.
  distanceAndSpeed(r.out, "got away", metres, kmh);
  EXPECT_GT(metres, 45);
  EXPECT_LT(kmh, 1);
  EXPECT_NE(r.out.find("; the taxi is there false\n"), std::string::npos) << r.out;
  const std::regex setDown(
      R"(set down at \[(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+)\] ; the dark car is there false)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, setDown)) << r.out;
  EXPECT_NEAR(std::stod(m[1]), -38, 0.01);
  EXPECT_NEAR(std::stod(m[3]), 55, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Nights, NightRide,
                         ::testing::Values(NightCase{"at_23_seed_1", "23", "1"},
                                           NightCase{"at_1_seed_7", "1", "7"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace glowplug
