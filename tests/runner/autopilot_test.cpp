// The autopilot's commands: how they parse, how a script runs as a sequence after waits, what a
// timeout does, what $NAME stands for, and the player's look and walk driven through the look
// area and the walking axes in a tiny yard with the game's own player.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/runner.h"
#include "app/runner/script.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;
using namespace script;

const Registry& registry() {
  return test::gameRegistry();
}

// Each line parses, and its canonical form reads back as the same command.
TEST(AutopilotScript, NewCommandsParseAndFormatBack) {
  struct Case {
    const char* line;
    const char* canonical;
  };
  const Case cases[] = {
      {"at 1 look-at Phone/Body", "at 1 look-at Phone/Body"},
      {"look-at Phone/Body 5", "look-at Phone/Body 5"},
      {"walk-to Taxi/DriverZone", "walk-to Taxi/DriverZone"},
      {"walk-to Taxi/DriverZone 0.5", "walk-to Taxi/DriverZone 0.5"},
      {"walk-via A [1, 0, 2.5] B", "walk-via A [1, 0, 2.5] B"},
      {"at 2 drive-to Passengers/P1/Pickup 20", "at 2 drive-to Passengers/P1/Pickup 20"},
      {"drive-via [-4,0,60] Passengers/P3/Pickup", "drive-via [-4, 0, 60] Passengers/P3/Pickup"},
      {"interact", "interact"},
      {"at 3 up", "at 3 up"},
      {"down", "down"},
      {"take", "take"},
      {"throw", "throw"},
      {"install", "install"},
      {"uninstall", "uninstall"},
      {"tap Taxi/SeatButton", "tap Taxi/SeatButton"},
      {"wait 1.5", "wait 1.5"},
      {"note ride 1: call", "note ride 1: call"},
      {"note fare {Economy#RewardedAds.CurrentBalance} at {time}",
       "note fare {Economy#RewardedAds.CurrentBalance} at {time}"},
      {"note \"{not a value}\" {A.position}", "note \"{not a value}\" {A.position}"},
      {"drive-via Passengers/P1/ToPickup/* Roads/Stand",
       "drive-via Passengers/P1/ToPickup/* Roads/Stand"},
      {"wait-until A.active", "wait-until A.active == true"},
      {"wait-until A.active == false 30", "wait-until A.active == false 30"},
      {"wait-until A#Slider.value >= 0.5", "wait-until A#Slider.value >= 0.5"},
      {"wait-until A#Slider.value ~= 1 0.1 9", "wait-until A#Slider.value ~= 1 0.1 9"},
      {"wait-any-active A B as X", "wait-any-active A B as X"},
      {"wait-any-active A as X 20", "wait-any-active A as X 20"},
      {"press A", "press A"},
  };
  for (const auto& c : cases) {
    const Script s = parseScript(c.line, &registry());
    ASSERT_TRUE(s.ok()) << c.line << ": " << s.errors[0].message;
    ASSERT_EQ(s.commands.size(), 1u) << c.line;
    EXPECT_EQ(formatCommand(s.commands[0]), c.canonical) << c.line;
    const Script again = parseScript(formatCommand(s.commands[0]), &registry());
    ASSERT_TRUE(again.ok()) << c.canonical;
    EXPECT_EQ(again.commands[0], s.commands[0]) << c.canonical;
  }
}

TEST(AutopilotScript, ParsedFieldsAndSequencing) {
  const Script s = parseScript(
      "at 1 walk-to A 0.5\n"
      "drive-via [1, 2, 3] $P/../Dropoff\n",
      nullptr);
  // $P is not bound: reported, and the first line stands.
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].line, 2);
  const Script t = parseScript(
      "wait-any-active A B as P\n"
      "drive-via [1, 2, 3] $P/../Dropoff\n"
      "at 4 interact\n",
      nullptr);
  ASSERT_TRUE(t.ok()) << t.errors[0].message;
  EXPECT_TRUE(t.commands[0].sequenced);
  EXPECT_EQ(t.commands[0].action, Action(WaitAnyActive{{"A", "B"}, "P", kDefaultWaitTimeout}));
  EXPECT_EQ(t.commands[1].action,
            Action(DriveTo{{{"", Vec3{1, 2, 3}}, {"$P/../Dropoff", std::nullopt}}, 30, true}));
  EXPECT_FALSE(t.commands[2].sequenced);
  EXPECT_EQ(t.commands[2].time, 4);
  EXPECT_TRUE(isLong(t.commands[1]));
  EXPECT_FALSE(isLong(t.commands[2]));
}

TEST(AutopilotScript, BadLinesSayWhatIsWrong) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"every 1 walk-to A", "walk-to cannot repeat: use 'at T' or no time"},
      {"walk-to", "walk-to needs a PATH or a point [x, y, z]"},
      {"walk-to A 0", "radius must be above 0"},
      {"walk-to A#Mouse", "'A#Mouse' is not an object path: this command takes PATH alone"},
      {"drive-to [1, 2]", "a point is [x, y, z], not [1, 2]"},
      {"drive-to [0, 0, 5e40]", "a point's coordinates must fit a float, not [0, 0, 5e40]"},
      {"drive-to A fast", "bad speed 'fast'"},
      {"look-at A -1", "tolerance must be above 0"},
      {"wait", "wait needs seconds"},
      {"wait-until A#Slider.value", "wait-until needs a comparison (== != < <= > >= ~=)"},
      {"wait-until A.active == true 0", "timeout out of range (above 0, to 1e6 s)"},
      {"wait-any-active as P", "wait-any-active needs at least one PATH"},
      {"wait-any-active A B", "wait-any-active needs 'as NAME'"},
      {"wait-any-active A as a/b", "bad name 'a/b' (letters, digits and _)"},
      {"print $Q.active", "$Q is not bound: a wait-any-active ... as Q line must come first"},
      {"note", "note needs words to print"},
      {"note {A#Slider.nothing}", "Slider has no field 'nothing'"},
      {"note {$Q.active}", "$Q is not bound: a wait-any-active ... as Q line must come first"},
  };
  for (const auto& c : cases) {
    const Script s = parseScript(c.line, &registry());
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].message, c.message) << c.line;
  }
}

// A component that brings an object out at a given time, as a dispatcher brings out a pick-up.
class Revealer : public Component {
  GLOWPLUG_COMPONENT(Revealer)

 public:
  SceneObject* target = nullptr;
  float at = 1;
  void onFrame() override {
    if (target && !target->activeSelf() && engine().time().time >= at - 1e-9) {
      target->setActive(true);
    }
  }
  static void reflect(Reflector<Revealer>& r) {
    r.field("target", &Revealer::target).field("at", &Revealer::at);
  }
};

using Result = test::RunResult;

class AutopilotRun : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes(registry_);
    registry_.add<Revealer>();
    fs::create_directory(dir_ / "pieces");
    fs::copy_file(fs::path(GLOWPLUG_SOURCE_DIR) / "scenes/pieces/player.json",
                  dir_ / "pieces/player.json");
    write("build.json", R"({"scenes": [{"name": "Slots", "file": "slots.json"},
                                       {"name": "Yard", "file": "yard.json"}]})");
    write("slots.json", R"({"objects": [
      {"name": "Slots", "children": [
        {"name": "S1", "active": false, "children": [{"name": "Drop"}]},
        {"name": "S2", "active": false, "children": [{"name": "Drop", "active": false}]}]},
      {"name": "Show", "components": [{"type": "Revealer", "target": "Slots/S2", "at": 1.5}]},
      {"name": "Later", "components": [{"type": "Revealer", "target": "Slots/S2/Drop", "at": 2}]}
    ]})");
    // Flat ground, the game's player, and a post to look at.
    write("yard.json", R"({
      "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7},
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"name": "Post", "position": [3, 0.7, 3]},
        {"name": "Switch", "layer": "Interactable", "position": [0.6, 1.7, 0.8],
         "components": [{"type": "BoxCollider", "size": [0.05, 0.05, 0.05]},
                        {"type": "Interactable"}]},
        {"name": "Spot", "position": [-3, 0, -4]},
        {"name": "Route", "children": [
          {"name": "W1", "position": [3, 0, 0]},
          {"name": "Bend", "children": [{"name": "W2", "position": [3, 0, -4]}]}]},
        {"name": "NoRoute"},
        {"piece": "pieces/player.json", "name": "Player", "position": [0, 1.0, 0]}
      ]})");
  }
  void write(const std::string& name, const std::string& text) { data_.write(name, text); }

  Result runScript(const std::string& scene, const std::string& script) {
    write("test.script", script);
    const std::vector<std::string> args = {"run",    scene, "--script", scriptPath(),
                                           "--hour", "12",  "--data",   dir_.string()};
    return test::runInProcess(args, registry_);
  }
  std::string scriptPath() const { return (dir_ / "test.script").string(); }

  Registry registry_;
  test::TempDataDir data_{"glowplug_autopilot"};
  const fs::path& dir_ = data_.path();
};

// Lines without a time wait for the one before; `at` lines keep their own time; $S names the
// object that came out first and its children through it.
TEST_F(AutopilotRun, SequenceWaitsBindsANameAndKeepsTimedLines) {
  const Result r = runScript("Slots",
                             "wait-any-active Slots/S1 Slots/S2 as S\n"
                             "print $S.active\n"
                             "wait-until $S/Drop.active\n"
                             "print $S/../S1/Drop.activeInHierarchy\n"
                             "wait 0.5\n"
                             "note all done\n"
                             "at 1 print time\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.017 start wait-any-active Slots/S1 Slots/S2 as S\n"
            "1.000 time = 1.0\n"
            "1.500 done wait-any-active Slots/S1 Slots/S2 as S: $S = Slots/S2\n"
            "1.500 Slots/S2.active = true\n"
            "1.500 start wait-until $S/Drop.active == true\n"
            "2.000 done wait-until $S/Drop.active == true\n"
            "2.000 Slots/S1/Drop.activeInHierarchy = false\n"
            "2.017 start wait 0.5\n"
            "2.517 done wait 0.5\n"
            "2.517 all done\n");
}

// A note's {TARGET} words print the value when the note runs, with $NAME standing for its path.
TEST_F(AutopilotRun, ANotePrintsTheValuesItNames) {
  const Result r = runScript("Slots",
                             "wait-any-active Slots/S1 Slots/S2 as S\n"
                             "note {$S.active} at {time} s\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("1.517 true at 1.516667 s\n"), std::string::npos) << r.out;
}

TEST_F(AutopilotRun, ANoteWithAValueThatIsNotThereIsABadCommandAndPrintsNothing) {
  const Result r = runScript("Slots", "note here {Nowhere.active}\n");
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("test.script:1: note here {Nowhere.active}: no object \"Nowhere\""),
            std::string::npos)
      << r.err;
}

TEST_F(AutopilotRun, ATimeoutStopsTheRunWithExitOne) {
  const Result r = runScript("Slots",
                             "wait-until Slots/S1.active 0.5\n"
                             "note never\n");
  EXPECT_EQ(r.code, kExitExpectFailed);
  EXPECT_EQ(r.out,
            "0.017 start wait-until Slots/S1.active == true 0.5\n"
            "0.533 TIMEOUT wait-until Slots/S1.active == true 0.5\n");
  EXPECT_EQ(r.err, scriptPath() + ":1: wait-until Slots/S1.active == true 0.5: not done after " +
                       "0.500 s\n");
}

TEST_F(AutopilotRun, AButtonThatIsNotShowingIsABadCommand) {
  const Result r = runScript("Yard", "interact\n");
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_NE(r.err.find("test.script:1: interact: the interact button (Player/HUD/Interact) is not "
                       "showing"),
            std::string::npos)
      << r.err;
}

// The look area turns the body towards the post and the camera down to it.
TEST_F(AutopilotRun, LookAtTurnsTheViewOntoTheObject) {
  const Result r = runScript("Yard",
                             "look-at Post 1\n"
                             "expect Player.rotation ~= [0, 45, 0] 1.5\n"
                             "expect Player/Camera#Mouse.xRoataion ~= 13.3 1.5\n"
                             "expect Player/HUD/LookArea#FixedTouchField.Pressed == false\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("done look-at Post 1"), std::string::npos) << r.out;
}

// The ray is cast before the view turns in a frame, so the view can be on the switch a frame
// before the ray is: look-at waits for the ray and its button, and the press that follows lands.
TEST_F(AutopilotRun, LookAtEndsWithTheRayOnItsTargetAndTheButtonShowing) {
  const Result r = runScript("Yard",
                             "look-at Switch 1\n"
                             "interact\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("done look-at Switch 1"), std::string::npos) << r.out;
}

// Turning round and walking with the axes brings the player to the spot behind him and stops.
// Every "Player.position = [x, y, z]" the run printed, in order.
std::vector<Vec3> printedPlayerPositions(const std::string& out) {
  std::vector<Vec3> positions;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find("Player.position = [");
    if (at == std::string::npos) continue;
    std::istringstream numbers(line.substr(at + 19));
    Vec3 p;
    char comma = 0;
    numbers >> p.x >> comma >> p.y >> comma >> p.z;
    positions.push_back(p);
  }
  return positions;
}

float groundDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(AutopilotRun, WalkToReachesAPointAndStops) {
  const Result r = runScript("Yard",
                             "walk-to Spot 0.3\n"
                             "wait 1\n"
                             "print Player.position\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<Vec3> positions = printedPlayerPositions(r.out);
  ASSERT_EQ(positions.size(), 1u) << r.out;
  EXPECT_LT(groundDistance(positions[0], {-3, 0, -4}), 0.45f) << r.out;
}

// `Route/*` is the waypoints below Route, depth first: the walk goes round by W1, then W2 inside
// the Bend group, and only then to the spot.
TEST_F(AutopilotRun, WalkViaARouteGoesThroughItsWaypointsInOrder) {
  const Result r = runScript("Yard",
                             "walk-via Route/* Spot\n"
                             "note arrived\n"
                             "every 0.1 print Player.position\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<Vec3> path = printedPlayerPositions(r.out);
  // The sample nearest to a place: when the walk came by it.
  auto passing = [&](Vec3 place) {
    const auto nearest = std::min_element(path.begin(), path.end(), [&](Vec3 a, Vec3 b) {
      return groundDistance(a, place) < groundDistance(b, place);
    });
    EXPECT_LT(groundDistance(*nearest, place), 1.1f) << place.x << "," << place.z << "\n" << r.out;
    return nearest - path.begin();
  };
  ASSERT_FALSE(path.empty()) << r.out;
  const auto byW1 = passing({3, 0, 0}), byW2 = passing({3, 0, -4}), bySpot = passing({-3, 0, -4});
  EXPECT_LT(byW1, byW2);
  EXPECT_LT(byW2, bySpot);
}

// A car stopped by drive-to stands on the autopilot's brake finger; a later slider command takes
// the pedal from it, as docs/runner.md promises for any later command.
TEST(AutopilotDriving, ASliderAfterDriveToTakesThePedal) {
  test::TempDataDir dir{"glowplug_autopilot_pedal"};
  dir.write("pedal.script",
            "at 0.20 axis Vertical 1\n"
            "at 0.70 axis Vertical 0\n"
            "at 1.20 touch down 0 135 945\n"
            "at 1.25 touch up 0 135 945\n"
            "at 1.40 expect Taxi/DriverZone#CarParenter.IsSeated == true\n"
            "drive-to Taxi\n"
            "expect Taxi/DrivingControls/Arrows/Brake#Slider.value == 0.5\n"
            "slider Taxi/DrivingControls/Arrows/Brake 1\n"
            "wait 0.1\n"
            "expect Taxi/DrivingControls/Arrows/Brake#Slider.value == 1.0\n");
  const Result r =
      test::runInProcess({"run", "TestTrack", "--script", (dir.path() / "pedal.script").string(),
                          "--hour", "12", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes"},
                         registry());
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("done drive-to Taxi"), std::string::npos) << r.out;
}

TEST_F(AutopilotRun, ARouteWithNoWaypointsAndNothingAfterIsABadCommand) {
  const Result r = runScript("Yard", "walk-via NoRoute/*\n");
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_NE(r.err.find("test.script:1: walk-via NoRoute/*: the route NoRoute/* has no places"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace glowplug
