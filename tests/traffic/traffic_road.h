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

// What every traffic test world shares: scene data built up as JSON and loaded through the real
// scene loader, one watched driver on one car, frames at 50 a second (one physics step each), and
// a log of "what@seconds" entries. `World` is the world itself, so that its builders chain.
template <class World, class Driver>
class TrafficWorld {
 public:
  // More objects, as scene data.
  World& add(const std::string& objectJson) {
    scene_["objects"].push_back(nlohmann::json::parse(objectJson));
    return self();
  }

  // Runs until `untilSeconds` after the first frame, calling `each` after every frame.
  void runUntil(double untilSeconds, const std::function<void()>& each = {}) {
    while (seconds() < untilSeconds - 1e-6) {
      engine.frame();
      if (each) each();
    }
  }
  double seconds() const { return engine.time().time - 1.0 / 50; }

  bool flag(const char* field) const { return readField(*driver, field).template get<bool>(); }
  float number(const char* field) const { return readNumber(*driver, field); }
  SceneObject* find(const std::string& path) const { return scene->find(path); }

  // "what@seconds" entries, with the world's number of decimals.
  void note(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.*f", noteDecimals_, seconds());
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
  Driver* driver = nullptr;
  SceneObject* car = nullptr;
  std::vector<std::string> log;

 protected:
  TrafficWorld(const char* sceneJson, int noteDecimals)
      : scene_(nlohmann::json::parse(sceneJson)), noteDecimals_(noteDecimals) {
    engine.targetFrameRate = 50;
  }

  World& self() { return static_cast<World&>(*this); }
  // Loads the scene data as `fileName` and makes it the engine's scene; no frame runs yet.
  void load(const std::string& fileName) {
    auto loaded = loadSceneFromText(engine, scene_.dump(), fileName,
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
  }

  nlohmann::json scene_;

 private:
  int noteDecimals_;
};

// The road's scene: the car is the third object, which `set` relies on.
inline constexpr const char* kTrafficRoadScene = R"({
  "layers": {"Default": 0, "WalkingPlayer": 3, "Ground": 7, "Car": 9},
  "physics": {"ignore": [["WalkingPlayer", "Car"]]},
  "objects": [
    {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Route", "children": [{"name": "Far", "position": [0, 0.14, 2000]}]},
    {"piece": "pieces/traffic_car.json", "name": "Car", "position": [0, 0.1, 0],
     "set": {"Sensor#TrafficAI.Waypoints": ["/Route/Far"]}}]})";

class TrafficRoad : public TrafficWorld<TrafficRoad, TrafficAI> {
 public:
  TrafficRoad() : TrafficWorld(kTrafficRoadScene, 1) {}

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
    load("traffic_road.json");
    driver = scene->find("Car/Sensor")->component<TrafficAI>();
    car = scene->find("Car");
    engine.frame();
  }

  int index(const char* field) const { return readField(*driver, field).get<int>(); }
};

inline std::string onOff(bool b) {
  return b ? "on" : "off";
}

}  // namespace glowplug::test
