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
  float lowestY = 10, leastUp = 1;
  std::vector<Vec3> brakeStarts;
  road.runUntil(125, [&] {
    const int index = road.index("WaypointLength");
    if (index == 0 && lastIndex != 0) ++laps;
    lastIndex = index;
    const bool braking = road.flag("isBraking");
    if (braking && !wasBraking) brakeStarts.push_back(road.car->position());
    wasBraking = braking;
    lowestY = std::min(lowestY, road.car->position().y);
    leastUp = std::min(leastUp, road.car->up().y);
  });
  EXPECT_EQ(laps, 2);
  // Once a lap, southbound in its lane, as the trigger volume 2 to 10 m ahead of the car reaches
  // the brake point at z = 82.
  ASSERT_EQ(brakeStarts.size(), 2u);
  for (Vec3 p : brakeStarts) {
    EXPECT_NEAR(p.x, -5.5f, 0.3f);
    EXPECT_NEAR(p.z, 92, 1.5f);
  }
  EXPECT_GT(lowestY, 0.05f);  // on its wheels, upright, all the way
  EXPECT_GT(leastUp, 0.97f);
}

}  // namespace
}  // namespace glowplug
