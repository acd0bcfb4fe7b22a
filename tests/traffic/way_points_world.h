// Flat ground with the countryside's layers (every layer meets every other), and the waypoint
// car piece (or a whole piece with such cars) loaded through the real scene loader. Each test
// adds what it needs as scene data and watches frame by frame at 50 frames a second, one physics
// step per frame.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/fields.h"
#include "tests/traffic/traffic_road.h"
#include "traffic/traffic_way_points.h"

namespace glowplug::test {

// A walking player stand-in: the player's capsule, tag and layer.
inline std::string walkerAt(const std::string& name, float x, float z) {
  return R"({"name": ")" + name + R"(", "tag": "Player", "layer": "WalkingPlayer", "position": [)" +
         std::to_string(x) + ", 1, " + std::to_string(z) +
         R"(], "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.35}]})";
}

inline constexpr const char* kWayPointsWorldScene = R"({
  "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7,
             "RidingPlayer": 8, "Car": 9},
  "objects": [
    {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]}]})";

class WayPointsWorld : public TrafficWorld<WayPointsWorld, TrafficWayPoints> {
 public:
  WayPointsWorld() : TrafficWorld(kWayPointsWorldScene, 2) {}

  // One waypoint car at the origin facing +z, its route the given paths.
  WayPointsWorld& addCar(const std::vector<std::string>& route, const nlohmann::json& sets = {}) {
    nlohmann::json c = {{"piece", "pieces/waypoint_car.json"},
                        {"name", "Car"},
                        {"position", {0, 0.1, 0}},
                        {"set", {{"#TrafficWayPoints.WayPoints", route}}}};
    for (auto it = sets.begin(); it != sets.end(); ++it) c["set"][it.key()] = it.value();
    scene_["objects"].push_back(c);
    return *this;
  }
  // Plain points under "/Route", named by the given names.
  WayPointsWorld& route(const std::vector<std::pair<std::string, Vec3>>& points) {
    nlohmann::json r = {{"name", "Route"}, {"children", nlohmann::json::array()}};
    for (const auto& [name, p] : points) {
      r["children"].push_back({{"name", name}, {"position", {p.x, p.y, p.z}}});
    }
    scene_["objects"].push_back(r);
    return *this;
  }

  // Loads the scene and runs its first frame; `driverPath` is the object of the watched car.
  void start(const std::string& driverPath = "Car") {
    load("way_points_world.json");
    SceneObject* root = scene->find(driverPath);
    ASSERT_NE(root, nullptr) << driverPath;
    driver = root->component<TrafficWayPoints>();
    ASSERT_NE(driver, nullptr) << driverPath;
    car = root;
    engine.frame();
  }

  int index() const { return readField(*driver, "WayPointsLenth").get<int>(); }
};

}  // namespace glowplug::test
