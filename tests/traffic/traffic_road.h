// A straight stretch of flat road for the traffic suites: the town's layers and its rule that
// walkers pass through car bodies, ground, and one traffic car (the real piece) at the origin
// facing +z, its route a single point far ahead. Each test adds what it needs as scene data and
// watches the driver frame by frame at 50 frames a second (one physics step per frame).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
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
#include "traffic/traffic_ai.h"

namespace glowplug::test {

class TrafficRoad {
 public:
  TrafficRoad() {
    engine.targetFrameRate = 50;
    scene_ = nlohmann::json::parse(R"({
      "layers": {"Default": 0, "WalkingPlayer": 3, "Ground": 7, "Car": 9},
      "physics": {"ignore": [["WalkingPlayer", "Car"]]},
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"name": "Route", "children": [{"name": "Far", "position": [0, 0.14, 2000]}]},
        {"piece": "pieces/traffic_car.json", "name": "Car", "position": [0, 0.1, 0],
         "set": {"Sensor#TrafficAI.Waypoints": ["/Route/Far"]}}]})");
  }

  // More objects, as scene data.
  TrafficRoad& add(const std::string& objectJson) {
    scene_["objects"].push_back(nlohmann::json::parse(objectJson));
    return *this;
  }
  // A "set" override of the car piece, such as "Sensor#TrafficAI.SBE".
  TrafficRoad& set(const std::string& key, const nlohmann::json& value) {
    scene_["objects"][2]["set"][key] = value;
    return *this;
  }
  // A marker piece across the lane at `z`, with `tag`.
  TrafficRoad& marker(const std::string& piece, const std::string& tag, float z,
                      const std::string& name) {
    nlohmann::json m = {{"piece", "pieces/" + piece + ".json"},
                        {"name", name},
                        {"tag", tag},
                        {"position", {0, 1, z}}};
    scene_["objects"].push_back(m);
    return *this;
  }

  // Loads the scene and runs its first frame.
  void start() {
    auto loaded = loadSceneFromText(engine, scene_.dump(), "traffic_road.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
    driver = scene->find("Car/Sensor")->component<TrafficAI>();
    car = scene->find("Car");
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
  int index(const char* field) const { return readField(*driver, field).get<int>(); }
  SceneObject* find(const std::string& path) const { return scene->find(path); }

  // "what@seconds" entries, one decimal.
  void note(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.1f", seconds());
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
  TrafficAI* driver = nullptr;
  SceneObject* car = nullptr;
  std::vector<std::string> log;

 private:
  nlohmann::json scene_;
};

inline std::string onOff(bool b) {
  return b ? "on" : "off";
}

}  // namespace glowplug::test
