// The game's own scenes and scripts, run through the runner as the README's commands run them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult run(std::vector<std::string> args) {
  static const Registry registry = [] {
    Registry r;
    registerAllTypes(r);
    return r;
  }();
  args.insert(args.begin() + 1, {"--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes"});
  return test::runInProcess(args, registry);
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

// The README's main job: start-up, menu, town, look, take and throw, settings, menu, quit.
TEST(GameScenes, TourPlaysFromTheWarningScreenBackToTheMenu) {
  RunResult r = run({"run", "--script", script("tour.script"), "--hour", "12", "--events"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line :
       {"1.000 scene = \"MainMenu1\"", "2.000 scene = \"Town\"",
        "2.900 Player.rotation = [0.0,16.666668,0.0]",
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

// The taxi shift played by the autopilot through the player's controls alone: start-up, menu,
// town, the call answered at the telephone, the walk to the taxi, the start, the drive to the
// passenger and on to the drop-off, and the fare paid.
TEST(GameScenes, TaxiShiftAutopilotCompletesARideAtMidday) {
  RunResult r = run({"run", "--hour", "12", "--script", script("taxi_shift.script")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* line :
       {" ride 1: call\n", " done walk-to Taxi/DriverZone 0.5\n", " ride 1: pick-up\n",
        " ride 1: drop-off\n", " HUD/FarePanel/Text#TextLabel.text = \"You have earned:"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  // A day fare is 3 to 7.
  const size_t balance = r.out.rfind("Economy#RewardedAds.CurrentBalance = ");
  ASSERT_NE(balance, std::string::npos) << r.out;
  const int fare = std::stoi(r.out.substr(balance + 37));
  EXPECT_GE(fare, 3);
  EXPECT_LE(fare, 7);
}

}  // namespace
}  // namespace glowplug
