// The cassette player and the beds played through the player's own controls, as
// scenes/scripts/tape_and_sleep.script plays them in scenes/tape_and_sleep.json: the radio, a
// tape dropped into the slot and its tracks, the eject, then a night in each location's bed.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult tapeAndSleep(const char* seed) {
  const std::string root = GLOWPLUG_SOURCE_DIR;
  return test::runInProcess(
      {"run", "tape_and_sleep.json", "--data", root + "/scenes", "--hour", "22", "--seed", seed,
       "--script", root + "/scenes/scripts/tape_and_sleep.script"},
      test::gameRegistry());
}

// The first number after `words` on a line of the run's log.
double numberAfter(const std::string& out, const std::string& words) {
  const size_t at = out.find(words);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << words << "\" in\n" << out;
    return -1;
  }
  return std::stod(out.substr(at + words.size()));
}

// Each bed: the picture shows, a sound plays, the clock jumps by the hours slept (within the
// location's range) past midnight, and the picture goes 16 s later; the town's sleep turns the
// weather.
void expectEachBedWakesThePlayerHoursLater(const std::string& out) {
  struct Bed {
    const char* where;
    double fewest, most;  // hours a sleep lasts there
    double hourSeconds;   // game seconds in an hour of that location's clock
  };
  for (const Bed bed : {Bed{"flat", 3, 12, 120}, Bed{"cottage", 6, 12, 15}}) {
    const std::string at = std::string(" in the ") + bed.where + " at ";
    const double bedtime = numberAfter(out, "bedtime" + at);
    const size_t asleep = out.find("asleep: picture true sound \"Sleep", out.find("bedtime" + at));
    ASSERT_NE(asleep, std::string::npos) << out;
    const double slept = numberAfter(out.substr(asleep), " slept ");
    EXPECT_GE(slept, bed.fewest);
    EXPECT_LE(slept, bed.most);
    const double reads = numberAfter(out.substr(asleep), "the clock reads ");
    EXPECT_NEAR(reads, std::fmod(bedtime + slept, 24.0), 0.05) << bed.where;
    EXPECT_NEAR(numberAfter(out, "awake" + at), reads + 16 / bed.hourSeconds, 0.05) << bed.where;
  }
  const size_t before = out.find("snowing: ", out.find("bedtime in the flat"));
  const size_t after = out.find("snowing: ", out.find("the clock reads"));
  ASSERT_NE(before, std::string::npos) << out;
  ASSERT_NE(after, std::string::npos) << out;
  EXPECT_NE(out.substr(before, 13), out.substr(after, 13));
}

class TapeAndSleep : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Seeds, TapeAndSleep, ::testing::Values("1", "7"));

TEST_P(TapeAndSleep, TheTapesTracksPlayAndEachBedWakesThePlayerHoursLater) {
  const RunResult r = tapeAndSleep(GetParam());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(
      std::regex_search(r.out, std::regex(R"re(switched on: "(HELLO|WELCOME|GOOD DAY)")re")))
      << r.out;
  for (const char* line :
       {"volume: \"Vol:3\"", "radio: \"CassetteStation1\" on \"106Mhz\"",
        "seek: \"CassetteStation2\" on \"88.33Mhz\"", "tape in: \"CassetteSongA1\" on \"Tape\"",
        "next 1: \"CassetteSongA2\" on \">>\"", "next 2: \"CassetteSongA3\" on \">>\"",
        "next 3: \"CassetteSongA3\" on \">>\"", "still: \"CassetteSongA3\" on \"Tape\"",
        "ejected: \"CassetteStation2\" on \"88.33Mhz\" | tape out: true"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }

  expectEachBedWakesThePlayerHoursLater(r.out);
}

// The same in the shipped locations (scenes/scripts/tapes_and_beds.script): the flat's tape taken
// off its chest of drawers to the taxi at its stand, dropped into the cassette player's slot in
// the dashboard with the ignition on and its tracks heard; a night in the flat's bed, which turns
// the town's weather, and in the countryside the second tape found and a night in the cottage.
class TapesAndBeds : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Seeds, TapesAndBeds, ::testing::Values("1", "7"));

TEST_P(TapesAndBeds, TheFlatsTapePlaysInTheTownsTaxiAndEachLocationsBedWakesThePlayerLater) {
  const std::string root = GLOWPLUG_SOURCE_DIR;
  const RunResult r =
      test::runInProcess({"run", "Town", "--data", root + "/scenes", "--hour", "22", "--seed",
                          GetParam(), "--script", root + "/scenes/scripts/tapes_and_beds.script"},
                         test::gameRegistry());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line :
       {"the flat's tape in hand: true", "radio: \"CassetteStation1\" on \"106Mhz\"",
        "tape in: \"CassetteSongA1\" on \"Tape\"", "next 1: \"CassetteSongA2\" on \">>\"",
        "next 2: \"CassetteSongA3\" on \">>\"", "the countryside's tape in hand: true"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  expectEachBedWakesThePlayerHoursLater(r.out);
}

}  // namespace
}  // namespace glowplug
