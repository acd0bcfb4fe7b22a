// The autopilot drives as a driver does, in tiny scenes built from the shipped pieces (the taxi,
// the player, the town's traffic car, its speed-limit sign): it keeps to the right-hand lane of
// the line its places draw, stops short of a standing car, a walker and a red light and goes on
// when the way clears, keeps to the limit of the last sign it passed, follows a slower car,
// gives way to one crossing its road and passes one coming the other way, all without touching
// any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/runner/traffic_watch.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;
using test::Outline;
using test::RunResult;

constexpr Vec2 kTaxiHalf{0.875f, 2.35f};
constexpr Vec2 kTrafficHalf{0.85f, 2.2f};

// A flat yard with the taxi at the origin facing +z (its road's middle is x = 0, so its lane is
// x > 0) and the player beside its door; `traffic` holds the objects under Traffic.
std::string yard(const std::string& traffic) {
  return R"({
 "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7, "RidingPlayer": 8,
            "Car": 9},
 "physics": {"ignore": [["WalkingPlayer", "Car"]]},
 "assets": {"materials": [{"name": "Lit", "color": [1, 0.1, 0.1, 1], "emission": true},
                          {"name": "Dark", "color": [0.1, 0.3, 0.1, 1]}]},
 "objects": [
  {"name": "Road", "layer": "Ground", "shape": {"kind": "plane", "size": [600, 1, 600]},
   "components": [{"type": "PlaneCollider"}, {"type": "Terrain", "size": [600, 1, 600]}]},
  {"name": "Traffic", "children": [)" +
         traffic + R"(]},
  {"name": "Subtitles", "components": [{"type": "TextLabel", "rect": [360, 120, 1200, 60]}]},
  {"piece": "pieces/player.json", "name": "Player", "position": [-2.2, 1.0, 0],
   "rotation": [0, 90, 0]},
  {"piece": "pieces/taxi.json", "name": "Taxi", "position": [0, 0.1, 0],
   "set": {"DriverZone#CarParenter.Charecter": "Player",
           "DriverZone#CarParenter.characterController": "Player",
           "DriverZone#CarParenter.PlayerAxisPanel": "Player/HUD/Walking",
           "DriverZone#CarParenter.movementCS": "Player",
           ".#MarcedesPowertrain.AirfieldSetupScript": "Settings"}},
  {"piece": "pieces/airfield_setup.json", "name": "Settings",
   "set": {".#AirfieldSetup.AxisPanel1": "Taxi/DrivingControls/Tilt",
           ".#AirfieldSetup.AxisPanel2": "Taxi/DrivingControls/Arrows",
           ".#AirfieldSetup.Traffic": "Traffic", ".#AirfieldSetup.CharacterCamera": "Player/Camera",
           ".#AirfieldSetup.TheSubtitleText": "Subtitles", ".#AirfieldSetup.MainTerrain": "Road"}}
 ]
})";
}

// A town traffic car at `at` facing `yaw`, its driver off until the script switches it on
// (`set Traffic/NAME/Sensor#TrafficAI.enabled true`); then it drives to `towards`, if given.
std::string trafficCar(const std::string& name, const std::string& at, int yaw,
                       const std::string& towards, const std::string& extra = "") {
  std::string driver = R"("Sensor#TrafficAI.enabled": false)";
  if (!towards.empty()) {
    driver += R"(, "Sensor#TrafficAI.Waypoints": ["/Traffic/)" + name + R"(Goal"])";
  }
  std::string car = R"({"piece": "pieces/traffic_car.json", "name": ")" + name +
                    R"(", "position": )" + at + R"(, "rotation": [0, )" + std::to_string(yaw) +
                    R"(, 0], "set": {)" + driver + extra + "}}";
  if (!towards.empty()) car += R"(, {"name": ")" + name + R"(Goal", "position": )" + towards + "}";
  return car;
}

// Into the seat, the engine started with the glow plug, handbrake off, drive; then `drive`.
std::string script(const std::string& drive) {
  return "at 0.20 axis Vertical 1\n"
         "at 0.70 axis Vertical 0\n"
         "at 1.20 touch down 0 135 945\n"
         "at 1.25 touch up 0 135 945\n"
         "at 1.60 touch down 0 135 755\nat 1.65 touch up 0 135 755\n"
         "at 1.80 touch down 0 135 755\nat 1.85 touch up 0 135 755\n"
         "at 4.70 touch down 0 135 755\nat 4.75 touch up 0 135 755\n"
         "at 8.20 touch down 0 1595 345\nat 8.25 touch up 0 1595 345\n"
         "at 8.40 touch down 0 1775 475\nat 8.45 touch up 0 1775 475\n"
         "at 8.60 touch down 0 1775 475\nat 8.65 touch up 0 1775 475\n"
         "at 8.80 touch down 0 1775 475\nat 8.85 touch up 0 1775 475\n"
         "at 9.00 expect Taxi#MarcedesPowertrain.Gears == 3\n" +
         drive;
}

class RoadCraftRun : public ::testing::Test {
 protected:
  RoadCraftRun() {
    fs::copy(fs::path(GLOWPLUG_SOURCE_DIR) / "scenes/pieces", dir_.path() / "pieces",
             fs::copy_options::recursive);
    dir_.write("build.json", R"({"scenes": [{"name": "Yard", "file": "yard.json"}]})");
  }

  RunResult run(const std::string& traffic, const std::string& drive,
                const std::vector<Outline>& watched, std::vector<std::string> more = {}) {
    dir_.write("yard.json", yard(traffic));
    dir_.write("test.script", script(drive));
    std::vector<std::string> args = {
        "run",    "Yard", "--data",   dir_.path().string(),
        "--hour", "12",   "--script", (dir_.path() / "test.script").string()};
    for (const std::string& a : test::watchArgs(watched)) args.push_back(a);
    for (const std::string& a : more) args.push_back(a);
    return test::runInProcess(args, test::gameRegistry());
  }

  test::TempDataDir dir_{"glowplug_road_craft"};
};

// The last value printed for `target` (with its time, if given), a vector: [x, y, z].
Vec3 lastVector(const std::string& out, const std::string& target) {
  const std::string key = target + " = [";
  const size_t at = out.rfind(key);
  if (at == std::string::npos) return {1e9f, 1e9f, 1e9f};
  Vec3 v;
  std::sscanf(out.c_str() + at + key.size(), "%f,%f,%f", &v.x, &v.y, &v.z);
  return v;
}

Vec3 vectorAt(const std::string& out, const std::string& timeAndTarget) {
  return lastVector(out, timeAndTarget);
}

// The speeds (km/h) printed while the taxi's z was within [from, to).
std::vector<float> speedsBetween(const std::string& out, float from, float to) {
  std::vector<float> speeds;
  float z = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    float x = 0, y = 0, value = 0;
    if (std::sscanf(line.c_str(), "%*f Taxi.position = [%f,%f,%f]", &x, &y, &z) == 3) continue;
    if (std::sscanf(line.c_str(), "%*f Taxi#MarcedesPowertrain.CurrentSpeed = %f", &value) == 1 &&
        z >= from && z < to) {
      speeds.push_back(value);
    }
  }
  return speeds;
}

TEST_F(RoadCraftRun, KeepsToTheRightHandLaneOfThePlacesLine) {
  const RunResult r = run("", "at 9.5 drive-to [0, 0, 70]\n", {{"Taxi", kTaxiHalf}});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("done drive-to [0, 0, 70]"), std::string::npos) << r.out;
  const Vec3 end = lastVector(r.out, "Taxi.position");
  EXPECT_NEAR(end.x, 1.75f, 0.4f) << "the middle of the right-hand lane";
  EXPECT_NEAR(end.z, 70, 1.5f);
}

// What stands in the taxi's lane 40 m on, and where its near side is: the taxi stands short of
// it, then (once the way is clear) drives on to its place.
struct Obstacle {
  const char* name;
  std::string traffic;
  float nearSide;      // z of the side facing the taxi
  std::string clears;  // the script line that clears the way at 45 s
};

void PrintTo(const Obstacle& o, std::ostream* os) {
  *os << o.name;
}

class StopsFor : public RoadCraftRun, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(StopsFor, TheTaxiStandsShortOfItAndGoesOnWhenTheWayClears) {
  const Obstacle& o = GetParam();
  const RunResult r = run(o.traffic,
                          "at 9.5 drive-to [0, 0, 90]\n"
                          "at 44 print Taxi.position\n"
                          "at 44 print Taxi#MarcedesPowertrain.CurrentSpeed\n" +
                              o.clears + "at 80 print Taxi.position\nat 80 quit\n",
                          {{"Taxi", kTaxiHalf}});
  EXPECT_EQ(r.code, 0) << r.err;
  const Vec3 stood = vectorAt(r.out, "44.000 Taxi.position");
  const float gap = o.nearSide - (stood.z + kTaxiHalf.y);
  EXPECT_GT(gap, 0.2f) << "the taxi's front at " << stood.z + kTaxiHalf.y;
  EXPECT_LT(gap, 8.0f) << "it waits close behind, not far off";
  EXPECT_NE(r.out.find("44.000 Taxi#MarcedesPowertrain.CurrentSpeed = 0"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("done drive-to [0, 0, 90]"), std::string::npos)
      << "it goes on once the way is clear\n"
      << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    RoadCraftRun, StopsFor,
    ::testing::Values(Obstacle{"StandingCar", trafficCar("Parked", "[1.75, 0.1, 42.2]", 0, ""),
                               40.0f, "at 45 set Traffic/Parked.active false\n"},
                      Obstacle{"Walker",
                               R"({"name": "Walker", "tag": "Player", "position": [1.5, 0.9, 40],
                     "shape": {"kind": "capsule", "size": [0.5, 1.8, 0.5]}})",
                               39.65f, "at 45 set Traffic/Walker.active false\n"},
                      Obstacle{"RedLight",
                               R"({"name": "Light", "position": [5.5, 0, 42], "children": [
                     {"name": "Red", "position": [0, 3.4, -0.11],
                      "components": [{"type": "Renderer", "materials": ["Lit"]}]},
                     {"name": "Green", "position": [0, 2.8, -0.11],
                      "components": [{"type": "Renderer", "materials": ["Dark"]}]}]})",
                               42.0f, "at 45 set Traffic/Light/Red.active false\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A low-limit sign 40 m on: the taxi told to go at 40 km/h keeps to the sign's limit past it,
// the low limit of the scene's traffic drivers (15 km/h here).
TEST_F(RoadCraftRun, KeepsToTheLimitOfTheLastSignPassed) {
  const std::string traffic =
      trafficCar("Parked", "[-30, 0.1, 0]", 0, "", R"(, "Sensor#TrafficAI.MinSpeed": 15)") +
      R"(, {"piece": "pieces/speed_limit_marker.json", "name": "Slow", "tag": "LL",
            "position": [1.75, 1, 60]})";
  const RunResult r = run(traffic,
                          "at 9.5 drive-to [0, 0, 140] 40\n"
                          "every 0.25 print Taxi#MarcedesPowertrain.CurrentSpeed\n",
                          {{"Taxi", kTaxiHalf}});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<float> before = speedsBetween(r.out, 20, 40);
  const std::vector<float> after = speedsBetween(r.out, 62, 120);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_GT(*std::max_element(before.begin(), before.end()), 25) << "above the limit before it";
  EXPECT_LT(*std::max_element(after.begin(), after.end()), 18)
      << "within 15 km/h after it, and the autopilot's 2.5 km/h of slack";
}

// Three cars about: one ahead in the taxi's lane at 15 km/h, one crossing its road 60 m on and
// one coming the other way in the other lane. The taxi gets to its place behind the first,
// giving way to the second and passing the third, and touches none.
TEST_F(RoadCraftRun, AmongThreeCarsItFollowsGivesWayAndPassesWithoutTouchingAny) {
  const std::string slow = R"(, "Sensor#TrafficAI.CruzeSpeed": 15)";
  const std::string traffic =
      trafficCar("Ahead", "[1.75, 0.1, 14]", 0, "[1.75, 0.14, 400]", slow) + ", " +
      trafficCar("Crossing", "[-45, 0.1, 58.25]", 90, "[300, 0.14, 58.25]") + ", " +
      trafficCar("Oncoming", "[-1.75, 0.1, 120]", 180, "[-1.75, 0.14, -300]", slow);
  const std::vector<Outline> cars = {{"Taxi", kTaxiHalf},
                                     {"Traffic/Ahead", kTrafficHalf},
                                     {"Traffic/Crossing", kTrafficHalf},
                                     {"Traffic/Oncoming", kTrafficHalf}};
  const RunResult r = run(traffic,
                          "at 9.5 set Traffic/Ahead/Sensor#TrafficAI.enabled true\n"
                          "at 9.5 set Traffic/Oncoming/Sensor#TrafficAI.enabled true\n"
                          "at 9.5 drive-to [0, 0, 110]\n"
                          "at 12 set Traffic/Crossing/Sensor#TrafficAI.enabled true\n",
                          cars);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("done drive-to [0, 0, 110]"), std::string::npos) << r.out;
  const auto gaps = test::nearestGaps(r.out, cars);
  for (const Outline& car : cars) {
    if (car.name == "Taxi") continue;
    ASSERT_TRUE(gaps.count(car.name)) << car.name;
    EXPECT_GT(gaps.at(car.name).metres, 0.3f)
        << car.name << " at " << gaps.at(car.name).time << " s";
  }
}

}  // namespace
}  // namespace glowplug
