// The game's own scenes and scripts, run through the runner as the README's commands run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "taxi/time_windows.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"
#include "tests/support/shift_script.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult run(std::vector<std::string> args) {
  args.insert(args.begin() + 1, {"--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes"});
  return test::runInProcess(args, test::gameRegistry());
}

std::string script(const char* name) {
  return std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/scripts/" + name;
}

TEST(GameScenes, EveryBuildListSceneValidates) {
  RunResult r = run({"validate"});
  EXPECT_EQ(r.code, 0) << r.err;
  for (const char* scene :
       {"Startup", "MainMenu1", "Town", "Countryside", "TestTrack", "PhysicsYard"}) {
    EXPECT_NE(r.out.find(std::string("ok ") + scene), std::string::npos) << scene << "\n" << r.out;
  }
}

// The scenes outside the build list that the scripts and the suite run by file validate clean
// too: a warning there would hide a real fault among the expected ones.
TEST(GameScenes, EverySceneFileOutsideTheBuildListValidates) {
  for (const char* file : {"first_room.json", "tape_and_sleep.json"}) {
    SCOPED_TRACE(file);
    RunResult r = run({"validate", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/" + file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// The README's main job: start-up, menu, town, look, take and throw, settings, menu, quit.
TEST(GameScenes, TourPlaysFromTheWarningScreenBackToTheMenu) {
  RunResult r = run({"run", "--script", script("tour.script"), "--hour", "12", "--events"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line :
       {"1.000 scene = \"MainMenu1\"", "2.000 scene = \"Town\"",
        "2.900 Player.rotation = [0.0,332.66666,0.0]",
        "3.800 Player/Camera#Interactor.taker = true", "\"type\":\"quit\"", "\"line\":\"Quit\""}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  // The quit request comes before its log line.
  EXPECT_LT(r.out.find("\"type\":\"quit\""), r.out.find("\"line\":\"Quit\""));
}

TEST(GameScenes, PhysicsYardDrivesTheCarAndWalksThePlayer) {
  RunResult r = run({"run", "PhysicsYard", "--script", script("physics_yard.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("0.500 Player#CharacterController.isGrounded = true"), std::string::npos);
}

// The taxi from a cold start: walk in, sit, glow plug, start, drive, brake, park. The figures
// written in docs/taxi.md come from this run; the checks keep them near what the docs say.
TEST(GameScenes, TestTrackDrivesTheTaxiFromAColdStartAndParks) {
  RunResult r = run({"run", "TestTrack", "--script", script("test_track.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  auto speedAt = [&](const std::string& t) {
    const std::string key = t + " Taxi#MarcedesPowertrain.CurrentSpeed = ";
    const auto at = r.out.find(key);
    return at == std::string::npos ? -1.0 : std::stod(r.out.substr(at + key.size()));
  };
  // Full throttle from 10 s: 100 km/h after roughly 20 s, close to 140 km/h at the end.
  EXPECT_LT(speedAt("28.000"), 100);
  EXPECT_GT(speedAt("33.000"), 100);
  EXPECT_NEAR(speedAt("80.000"), 140, 5);
}

// The same scripted drive twice gives the same run to the last bit: every frame's pose of the
// taxi and its engine speed, hashed. Anything that reads uninitialised memory, iterates by
// address or reads the clock shows here.
TEST(GameScenes, AScriptedDriveIsTheSameEveryRun) {
  auto drive = [] {
    return run({"run", "TestTrack", "--script", script("test_track.script"), "--watch",
                "Taxi.position", "--watch", "Taxi.rotation", "--watch",
                "Taxi#MarcedesPowertrain.CurrentRPM"});
  };
  const RunResult first = drive();
  const RunResult second = drive();
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_GT(std::count(first.out.begin(), first.out.end(), '\n'), 5000);
  EXPECT_EQ(std::hash<std::string>{}(first.out), std::hash<std::string>{}(second.out));
  EXPECT_EQ(first.out, second.out);
}

// A whole ride at midday through the player's own controls: the call answered through the
// interaction ray, the taxi started and driven into the pick-up zone, held at idle until the
// passenger boards, driven to the drop-off zone; the fare lands in the balance.
TEST(GameScenes, TaxiRideAtMiddayPaysADayFare) {
  RunResult r = run({"run", "Town", "--hour", "12", "--script", script("taxi_ride.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("HUD/FarePanel/Text#TextLabel.text = \"You have earned:"), std::string::npos)
      << r.out;
}

// A second location differs from the town: its ray leaves the mounting icons alone.
TEST(GameScenes, CountrysideSetsTheSecondLocationFlag) {
  const std::string path = testing::TempDir() + "countryside.script";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(
      "at 0.1 expect Player/Camera#Interactor.isOnLocation2 == true\n"
      "at 0.1 expect Player/Camera#Interactor.install == false\n"
      "at 0.5 touch down 0 1835 995\nat 0.55 touch up 0 1835 995\n"
      "at 0.6 expect Settings/Panel.active == true\n",
      f);
  std::fclose(f);
  RunResult r = run({"run", "Countryside", "--script", path});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// Errands on foot with the player's controls: the flat's kitchen lamp and radio switched on, a
// can of coolant bought at the supplies shop across the street and taken in hand.
TEST(GameScenes, ErrandsInTheFlatAndTheShop) {
  const RunResult r = run({"run", "Town", "--hour", "12", "--script", script("errands.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line : {" kitchen lamp on: load 220.0 W\n", " radio on: volume 3.0\n",
                           " in the basket: 6\n", " paid: balance 14\n", " in hand: true\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// Looking after the taxi with the player's controls: in by the driver's door, a window down and
// up, the dome light and the heater on, the bonnet released; out, the bonnet up and the oil
// filler's cap off; a can of oil bought, poured in, the cap back on and the bonnet shut. The
// script's own expects stop it with a non-zero code at the first thing that does not happen.
TEST(GameScenes, TaxiCareFromTheDriversDoorToTheOilFiller) {
  const RunResult r = run({"run", "Town", "--hour", "12", "--script", script("taxi_care.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line :
       {" the driver's door is open; the dome light is true\n", " seated with the door shut\n",
        " the window is up at 1.0\n", " the dome light on and the heater's fan at speed 1\n",
        " the bonnet is released\n", " the oil filler is open after 10 turns\n",
        " paid: balance 12\n", " oil before: 4.0\n",
        " the cap is on and the bonnet shut and latched; oil 5.0"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// A ride as the shift's log tells it: "T ride N: drop-off at H h | "MESSAGE" | balance B".
struct LoggedRide {
  float dropOffHour = 0;
  std::string message;
  int balance = 0;
};

std::vector<LoggedRide> rideLog(const std::string& out) {
  static const std::regex dropOff(
      R"re(ride \d+: drop-off at ([0-9.]+) h \| "([^"]*)" \| balance (-?\d+))re");
  std::vector<LoggedRide> rides;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), dropOff);
       it != std::sregex_iterator(); ++it) {
    rides.push_back({std::stof((*it)[1]), (*it)[2], std::stoi((*it)[3])});
  }
  return rides;
}

// What a fare may be at the hour the passenger got out, from the drop-off zones' amounts (3, 8,
// 12 and 20): a day fare 3-7, a rush-hour fare 3-11, a paid night fare 8-19, nothing in the
// gaps between the windows.
void expectFareFitsTheHour(const LoggedRide& ride, int fare) {
  namespace tw = time_windows;
  const float t = ride.dropOffHour;
  if (ride.message == "The passenger didn't pay for the trip") {
    EXPECT_TRUE(tw::night(t)) << "a refusal by day, at " << t;
    EXPECT_EQ(fare, 0);
    return;
  }
  EXPECT_EQ(ride.message, "You have earned:" + std::to_string(fare)) << "at " << t;
  int low = 0, high = 0;
  if (tw::day(t)) low += 3, high += 7;
  if (tw::rushHour(t)) low += 3, high += 11;
  if (tw::night(t)) low += 8, high += 19;
  EXPECT_GE(fare, low) << "at " << t;
  EXPECT_LE(fare, high) << "at " << t;
}

void expectCompletedRides(const RunResult& r, int rides) {
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (int n = 1; n <= rides; ++n) {
    for (const char* stage : {": call at ", ": pick-up at ", ": drop-off at "}) {
      const std::string line = "ride " + std::to_string(n) + stage;
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
  }
  const std::vector<LoggedRide> log = rideLog(r.out);
  ASSERT_EQ(log.size(), static_cast<size_t>(rides)) << r.out;
  int balance = 0;
  for (const LoggedRide& ride : log) {
    expectFareFitsTheHour(ride, ride.balance - balance);
    balance = ride.balance;
  }
}

// The taxi shift played by the autopilot through the player's controls alone, shortened to one
// ride: start-up, menu, town, the call answered at the telephone, the walk to the taxi, the
// start, the drive to the passenger and on to the drop-off, the fare paid, and the way back to
// the stand.
TEST(GameScenes, TaxiShiftAutopilotCompletesARideAtMidday) {
  test::TempDataDir dir("glowplug_shift");
  const RunResult r = run({"run", "--hour", "12", "--script", test::shiftWithRides(dir, 1)});
  expectCompletedRides(r, 1);
  EXPECT_NE(r.out.find(" done walk-to Taxi/DriverZone 0.5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" done wait-until Taxi/DriverZone#CarParenter.IsSeated == false 2\n"),
            std::string::npos)
      << r.out;
}

// The whole three-ride shift as the README's main job plays it. At night about half the
// passengers refuse to pay; with this seed the first two rides fall in the night and both
// passengers refuse, the third is a day fare: every ride is still driven to its end.
struct ShiftCase {
  const char* name;
  const char* hour;
  const char* seed;
  bool refusals;
};

class TaxiShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(TaxiShift, ThreeRidesEachPayAFareThatFitsTheHour) {
  const ShiftCase& c = GetParam();
  const RunResult r =
      run({"run", "--hour", c.hour, "--seed", c.seed, "--script", script("taxi_shift.script")});
  expectCompletedRides(r, 3);
  const bool refused = r.out.find("didn't pay") != std::string::npos;
  EXPECT_EQ(refused, c.refusals) << r.out;
}

INSTANTIATE_TEST_SUITE_P(GameScenes, TaxiShift,
                         ::testing::Values(ShiftCase{"midday", "12", "1", false},
                                           ShiftCase{"night", "22", "5", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace glowplug
