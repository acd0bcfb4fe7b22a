// Flat ground with the countryside's layers (every layer meets every other), and the waypoint
// car piece (or a whole piece with such cars) loaded through the real scene loader. Each test
// adds what it needs as scene data and watches frame by frame at 50 frames a second, one physics
// step per frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "tests/support/fields.h"
#include "traffic/traffic_way_points.h"

namespace glowplug::test {

// A walking player stand-in: the player's capsule, tag and layer.
inline std::string walkerAt(const std::string& name, float x, float z) {
  return R"({"name": ")" + name + R"(", "tag": "Player", "layer": "WalkingPlayer", "position": [)" +
         std::to_string(x) + ", 1, " + std::to_string(z) +
         R"(], "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.35}]})";
}

class WayPointsWorld {
 public:
  WayPointsWorld() {
    engine.targetFrameRate = 50;
    scene_ = nlohmann::json::parse(R"({
      "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7,
                 "RidingPlayer": 8, "Car": 9},
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]}]})");
  }

  // More objects, as scene data.
  WayPointsWorld& add(const std::string& objectJson) {
    scene_["objects"].push_back(nlohmann::json::parse(objectJson));
    return *this;
  }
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
    auto loaded = loadSceneFromText(engine, scene_.dump(), "way_points_world.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
    SceneObject* root = scene->find(driverPath);
    ASSERT_NE(root, nullptr) << driverPath;
    driver = root->component<TrafficWayPoints>();
    ASSERT_NE(driver, nullptr) << driverPath;
    car = root;
    engine.frame();
  }

  // Runs until `untilSeconds` after the first frame, calling `each` after every frame.
  void runUntil(double untilSeconds, const std::function<void()>& each = {}) {
    while (seconds() < untilSeconds - 1e-6) {
      engine.frame();
      if (each) each();
    }
  }
  double seconds() const { return engine.time().time - 1.0 / 50; }

  bool flag(const char* field) const { return readField(*driver, field).get<bool>(); }
  float number(const char* field) const { return readNumber(*driver, field); }
  int index() const { return readField(*driver, "WayPointsLenth").get<int>(); }
  SceneObject* find(const std::string& path) const { return scene->find(path); }

  // "what@seconds" entries, two decimals.
  void note(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.2f", seconds());
    log.push_back(what + at);
  }
  // Notes `name` each time `value` changes between frames.
  std::function<void()> watch(std::string name, std::function<std::string()> value) {
    auto last = std::make_shared<std::string>(value());
    return [this, name = std::move(name), value = std::move(value), last] {
      const std::string now = value();
      if (now != *last) note(name + "=" + now);
      *last = now;
    };
  }
  std::string joined() const {
    std::string out;
    for (const auto& e : log) out += (out.empty() ? "" : " ") + e;
    return out;
  }

  Registry registry = [] {
    Registry r;
    registerAllTypes(r);
    return r;
  }();
  Engine engine{registry, [](Engine& e, const std::string& name) {
                  return std::make_unique<Scene>(e, name);
                }};
  Scene* scene = nullptr;
  TrafficWayPoints* driver = nullptr;
  SceneObject* car = nullptr;
  std::vector<std::string> log;

 private:
  nlohmann::json scene_;
};

}  // namespace glowplug::test
