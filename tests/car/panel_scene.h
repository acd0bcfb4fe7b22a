// A small scene written as scene data in the test itself, on the real engine and physics with
// every game type (the shared test registry) at 50 frames a second (one 0.02 s physics step a
// frame), for the taxi's small body parts and cabin fittings. One-shot sounds are recorded as
// "Clip@frame", counted from the last mark().
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

class PanelScene {
 public:
  explicit PanelScene(const std::string& sceneText) {
    engine.targetFrameRate = 50;
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot")
        sounds_.push_back(e.data.value("clip", "") + "@" + std::to_string(e.frame - mark_));
    });
    engine.setScene(
        loadSceneFromText(engine, sceneText, "panel_test.json", GLOWPLUG_SOURCE_DIR "/scenes"));
    frames(1);
    mark();
  }

  SceneObject& at(const std::string& path) const {
    SceneObject* object = engine.scene()->find(path);
    if (!object) throw std::runtime_error("no object " + path);
    return *object;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* c = at(path).component<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Frames and sounds are counted from now on: an operation called next happens at frame 0.
  void mark() {
    mark_ = engine.time().frameCount;
    sounds_.clear();
  }
  int64_t frame() const { return engine.time().frameCount - mark_; }
  std::string sounds() const {
    std::string out;
    for (const auto& s : sounds_) out += (out.empty() ? "" : " ") + s;
    return out;
  }

  Engine engine{gameRegistry(), nullptr};

 private:
  int64_t mark_ = 0;
  std::vector<std::string> sounds_;
};

// Whether `object`'s local rotation is the Euler rotation `euler` (degrees) within 0.01 degrees.
inline ::testing::AssertionResult turnedTo(const SceneObject& object, Vec3 euler) {
  const Quat rotation = object.localRotation();
  const float off = Quat::angle(rotation, Quat::euler(euler.x, euler.y, euler.z));
  if (off < 0.01f) return ::testing::AssertionSuccess();
  const Vec3 e = rotation.eulerAngles();
  return ::testing::AssertionFailure()
         << object.path() << " is at (" << e.x << ", " << e.y << ", " << e.z << "), expected ("
         << euler.x << ", " << euler.y << ", " << euler.z << "), " << off << " degrees off";
}

inline ::testing::AssertionResult movedTo(const SceneObject& object, Vec3 position) {
  const Vec3 p = object.localPosition();
  if ((p - position).length() < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << object.path() << " is at (" << p.x << ", " << p.y << ", " << p.z << "), expected ("
         << position.x << ", " << position.y << ", " << position.z << ")";
}

}  // namespace glowplug::test
