// The town's traffic piece placed in the town itself: the car laps its route round the real
// roads, buildings and props, braking only at its brake point and never stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/traffic/traffic_road.h"

namespace glowplug {
namespace {

std::string townWithTraffic() {
  std::ifstream file(std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/town.json");
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json town = nlohmann::json::parse(text.str(), nullptr, true, true);
  for (auto& object : town["objects"]) {
    if (object.value("name", "") == "Traffic") {
      object["children"] = nlohmann::json::array({{{"piece", "pieces/town_traffic.json"}}});
    }
  }
  return town.dump();
}

// Which way the car is going on which road, for the log of where its limit changed.
std::string roadOf(const SceneObject& car) {
  const Vec3 p = car.position();
  const Vec3 f = car.forward();
  if (p.z > 64 && p.z < 145 && std::abs(f.z) > 0.9f) return f.z > 0 ? "north" : "south";
  if (std::abs(p.z - 60) < 4 && std::abs(f.x) > 0.9f) return f.x > 0 ? "east" : "west";
  return "turning";
}

TEST(TownTraffic, TheCarLapsTheTownAndBrakesOnlyAtItsBrakePoint) {
  test::TrafficRoad road;  // for its engine and registry; the town replaces the road
  auto loaded = loadSceneFromText(road.engine, townWithTraffic(), "town.json",
                                  std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
  Scene& town = *loaded;
  road.engine.setScene(std::move(loaded));
  road.scene = &town;
  road.car = town.find("Traffic/TownTraffic/Car1");
  road.driver = town.find("Traffic/TownTraffic/Car1/Sensor")->component<TrafficAI>();
  road.engine.frame();
  int laps = 0;
  bool wasBraking = false;
  int lastIndex = 0;
  float lowestY = 10, leastUp = 1, lastLimit = road.number("SpeedLimit");
  std::vector<Vec3> brakeStarts;
  std::string limits;
  double normalSeconds = 0;
  road.runUntil(125, [&] {
    const int index = road.index("WaypointLength");
    if (index == 0 && lastIndex != 0) ++laps;
    lastIndex = index;
    const bool braking = road.flag("isBraking");
    if (braking && !wasBraking) brakeStarts.push_back(road.car->position());
    wasBraking = braking;
    const float limit = road.number("SpeedLimit");
    if (limit != lastLimit)
      limits += std::to_string(std::lround(limit)) + ":" + roadOf(*road.car) + " ";
    lastLimit = limit;
    if (limit == 50) normalSeconds += 1.0 / 50;
    lowestY = std::min(lowestY, road.car->position().y);
    leastUp = std::min(leastUp, road.car->up().y);
  });
  EXPECT_EQ(laps, 2);
  // Each lap the same six changes, each where the car is straight in the marker's own lane: a
  // low limit before each turning loop and the turn into the cross road, the normal limit after
  // them. A marker of the other lane clipped in a turn would show up here as an extra change.
  const std::string lap = "30:north 50:south 30:south 50:east 30:east 50:north ";
  EXPECT_EQ(limits, lap + lap + "30:north ");
  EXPECT_GT(normalSeconds, 125 * 0.18);  // the straights; 30 km/h in the loops and turns
  // Once a lap, southbound in its lane, as the trigger volume 2 to 16 m ahead of the car reaches
  // the brake point at z = 88.
  ASSERT_EQ(brakeStarts.size(), 2u);
  for (Vec3 p : brakeStarts) {
    EXPECT_NEAR(p.x, -5.5f, 0.3f);
    EXPECT_NEAR(p.z, 105, 1.5f);
  }
  EXPECT_GT(lowestY, 0.05f);  // on its wheels, upright, all the way
  EXPECT_GT(leastUp, 0.97f);
}

}  // namespace
}  // namespace glowplug
