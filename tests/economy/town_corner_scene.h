// A corner of the town for the electronics shop, its mounting points and the fuel station: the
// town's clock, stopped so that a test sets RealTime itself, stand-in bodies of the player (tag
// "Player"), the car ("Car") and a stray ("Untagged") that a test puts into and out of the
// volumes, a floor, a hand to carry things in, and the test's own objects, loaded through the
// scene loader and run on the real engine and physics at 50 frames a second (one 0.02 s step a
// frame). What happens is recorded as a log: objects going on and off, one-shot sounds by clip.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "world/day_cycle.h"

namespace glowplug::test {

struct TownCorner {
  // Where the bodies wait, far from every volume.
  static constexpr Vec3 kPlayerAway{100, 1, 0};
  static constexpr Vec3 kCarAway{120, 1, 0};
  static constexpr Vec3 kStrayAway{140, 1, 0};

  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;
  DayCycle* clock = nullptr;
  std::vector<std::string> lines;  // debug log lines

  // `objects` and `clips` are JSON list bodies without brackets: the test's own objects and the
  // sound clips they name.
  TownCorner(const std::string& objects, const std::string& clips) {
    engine.targetFrameRate = 50;
    engine.onEvent([this](const Event& e) { record(e); });
    auto loaded = loadSceneFromText(engine, sceneText(objects, clips), "town_corner_test.json",
                                    std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
    clock = at("Clock").component<DayCycle>();
    engine.frame();
  }

  SceneObject& at(const std::string& path) const {
    SceneObject* o = scene->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* c = at(path).template component<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame();
  }
  void hour(float h) { clock->RealTime = h; }
  // Puts a body (or the hand) at `position` and lets three steps see it there.
  void put(const std::string& path, Vec3 position, int settle = 3) {
    at(path).setLocalPosition(position);
    frames(settle);
  }
  // The log since the last call, one entry a word.
  std::string takeLog() {
    std::string out;
    for (const auto& s : log_) out += (out.empty() ? "" : " ") + s;
    log_.clear();
    return out;
  }
  // The debug lines written by components of `type`.
  std::vector<std::string> linesOf(const std::string& type) const {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (line.find("#" + type + ":") != std::string::npos) out.push_back(line);
    }
    return out;
  }

 private:
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }

  static std::string sceneText(const std::string& objects, const std::string& clips) {
    return R"({"assets": {"clips": [)" + clips + R"(]},
      "objects": [
        {"name": "Clock", "components": [
           {"type": "DayCycle", "enabled": false, "DayLength": 86400, "LightUpdate": 1}]},
        {"name": "Floor", "position": [0, -0.1, 0],
         "components": [{"type": "BoxCollider", "size": [400, 0.2, 40]}]},
        {"name": "Hand", "position": [20, 1, 0]},
        {"name": "PlayerBody", "tag": "Player", "position": [100, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.5, 1.6, 0.5]},
                        {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "CarBody", "tag": "Car", "position": [120, 1, 0],
         "components": [{"type": "BoxCollider", "size": [1.8, 1.4, 4.5]},
                        {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "StrayBody", "position": [140, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
                        {"type": "Rigidbody", "isKinematic": true}]})" +
           (objects.empty() ? "" : ",\n" + objects) + "]}";
  }

  void record(const Event& e) {
    if (e.type == "log") lines.push_back(e.data["line"].get<std::string>());
    const std::string object = e.data.value("object", "");
    if (e.type == "object_activated") log_.push_back("on:" + object);
    if (e.type == "object_deactivated") log_.push_back("off:" + object);
    if (e.type == "sound_one_shot") log_.push_back("sound:" + e.data.value("clip", ""));
  }

  std::vector<std::string> log_;
};

}  // namespace glowplug::test
