// A floor with stand-in bodies of the player (tag "Player"), the car ("Car") and a stray
// ("Untagged") that a test moves into and out of volumes, and the test's own objects, loaded
// through the scene loader (pieces from the shipped scenes/) and run on the real engine and
// physics at 50 frames a second, one 0.02 s step a frame. What happens is recorded as a log of
// words: "on:Room/Sofa", "off:...", "sound:Clip", each with "@frame" when the suite asks for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

class StandInScene {
 public:
  // Where the bodies wait, far from everything a test places near the origin.
  static constexpr Vec3 kPlayerAway{100, 1, 0};
  static constexpr Vec3 kCarAway{120, 1, 0};
  static constexpr Vec3 kStrayAway{140, 1, 0};

  struct Setup {
    std::string head;           // the scene's keys before "objects", each followed by a comma
    std::string ownObjects;     // objects of the suite placed before the floor, each with a comma
    std::string objects;        // the test's objects: a JSON list body without brackets
    std::vector<double> draws;  // random values queued before the load, the scene's first draws
    bool stampFrames = false;   // log entries carry "@frame" counted from the last mark()
    std::string fileLabel;
  };

  Engine engine{gameRegistry(), nullptr};
  Scene* scene = nullptr;
  std::vector<std::string> lines;  // debug log lines

  explicit StandInScene(const Setup& setup) : stampFrames_(setup.stampFrames) {
    engine.targetFrameRate = 50;
    for (double v : setup.draws) engine.random().queue(v);
    engine.onEvent([this](const Event& e) { record(e); });
    auto loaded = loadSceneFromText(engine, sceneText(setup), setup.fileLabel,
                                    std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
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
  int frame() const { return static_cast<int>(engine.time().frameCount); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame();
  }
  // Puts an object at `position` (in its parent's space) and lets three steps see it there.
  void put(const std::string& path, Vec3 position, int settle = 3) {
    at(path).setLocalPosition(position);
    frames(settle);
  }
  // Frames in the log count from here on; what was logged so far is dropped.
  void mark() {
    base_ = frame();
    log_.clear();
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
  static std::string sceneText(const Setup& setup) {
    return "{" + setup.head + R"( "objects": [)" + setup.ownObjects + R"(
        {"name": "Floor", "position": [0, -0.1, 0],
         "components": [{"type": "BoxCollider", "size": [400, 0.2, 40]}]},
        {"name": "PlayerBody", "tag": "Player", "position": [100, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.5, 1.6, 0.5]},
                        {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "CarBody", "tag": "Car", "position": [120, 1, 0],
         "components": [{"type": "BoxCollider", "size": [1.8, 1.4, 4.5]},
                        {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "StrayBody", "position": [140, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
                        {"type": "Rigidbody", "isKinematic": true}]})" +
           (setup.objects.empty() ? "" : ",\n" + setup.objects) + "]}";
  }

  void record(const Event& e) {
    if (e.type == "log") lines.push_back(e.data["line"].get<std::string>());
    const std::string at = stampFrames_ ? "@" + std::to_string(e.frame - base_) : "";
    const std::string object = e.data.value("object", "");
    if (e.type == "object_activated") log_.push_back("on:" + object + at);
    if (e.type == "object_deactivated") log_.push_back("off:" + object + at);
    if (e.type == "sound_one_shot") log_.push_back("sound:" + e.data.value("clip", "") + at);
  }

  bool stampFrames_;
  std::vector<std::string> log_;
  int64_t base_ = 0;
};

}  // namespace glowplug::test
