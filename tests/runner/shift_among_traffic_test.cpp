// The README's taxi shift in the shipped town with its traffic left driving: at several hours and
// seeds (the rides, the passengers and the traffic car's place on its loop differ with each)
// every ride is completed and the taxi never touches the town's car: the nearest the two came
// is measured from every frame's outlines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runner/traffic_watch.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

struct ShiftCase {
  const char* name;
  const char* hour;
  const char* seed;
};

// The shift as scenes/scripts/taxi_shift.script plays it, less the lines that switch the town's
// traffic off in the settings panel (from its comment to the wait for the switch).
std::string shiftWithTraffic(const test::TempDataDir& dir) {
  std::ifstream in(std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/scripts/taxi_shift.script");
  std::stringstream text;
  text << in.rdbuf();
  std::string shift = text.str();
  const size_t from = shift.find("tap Settings/Gear");
  const std::string last = "wait-until Traffic.active == false 1\n";
  const size_t to = shift.find(last);
  EXPECT_NE(from, std::string::npos) << "the shift no longer switches the traffic off";
  if (from != std::string::npos && to != std::string::npos) {
    shift.erase(from, to + last.size() - from);
  }
  dir.write("shift.script", shift);
  return (dir.path() / "shift.script").string();
}

class ShiftAmongTraffic : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftAmongTraffic, EveryRideIsDrivenAndTheTaxiTouchesNoCar) {
  const ShiftCase& c = GetParam();
  const std::vector<test::Outline> cars = {{"Taxi", {0.875f, 2.35f}},
                                           {"Traffic/TownTraffic/Car1", {0.85f, 2.2f}}};
  test::TempDataDir dir("glowplug_shift_traffic");
  std::vector<std::string> args = {
      "run",    "--data",   std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
      "--hour", c.hour,     "--seed",
      c.seed,   "--script", shiftWithTraffic(dir)};
  for (const std::string& a : test::watchArgs(cars)) args.push_back(a);
  const test::RunResult r = test::runInProcess(args, test::gameRegistry());
  ASSERT_EQ(r.code, 0) << r.err;
  for (int ride = 1; ride <= 3; ++ride) {
    EXPECT_NE(r.out.find("ride " + std::to_string(ride) + ": drop-off at "), std::string::npos)
        << "ride " << ride;
  }
  const auto gaps = test::nearestGaps(r.out, cars);
  ASSERT_TRUE(gaps.count(cars[1].name)) << "the traffic car drives";
  const test::NearestGap nearest = gaps.at(cars[1].name);
  EXPECT_GT(nearest.metres, 0.2f) << "at " << nearest.time << " s";
  RecordProperty("nearest_gap_m", std::to_string(nearest.metres));
}

INSTANTIATE_TEST_SUITE_P(Town, ShiftAmongTraffic,
                         ::testing::Values(ShiftCase{"morning", "9", "3"},
                                           ShiftCase{"afternoon", "14", "11"},
                                           ShiftCase{"evening", "17", "7"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace glowplug
