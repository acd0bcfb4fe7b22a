// One of the game's own scenes from scenes/, run by the real engine with every game type, for
// tests that look at what the scene data builds.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/ui_element.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

class GameScene {
 public:
  // Loads `name` from the build list with the device clock at `hour` and runs two frames.
  explicit GameScene(const std::string& name, int hour = 12)
      : library_(std::string(GLOWPLUG_SOURCE_DIR) + "/scenes"),
        engine_(gameRegistry(), library_.loader()) {
    engine_.deviceHour = hour;
    engine_.setScene(library_.load(engine_, name));
    frames(2);
  }

  Scene& scene() const { return *engine_.scene(); }
  Engine& engine() { return engine_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.frame();
  }
  SceneObject& object(const std::string& path) const {
    SceneObject* o = scene().find(path);
    if (!o) throw std::runtime_error("no object " + path + " in " + scene().name());
    return *o;
  }

  // A finger down and up on the middle of the widget at `path`, in the next frame's input phase,
  // through the hit test: it fails the test when another widget lies over that point.
  void touch(const std::string& path) {
    const Vec2 middle = object(path).component<UIElement>()->rect.center();
    EXPECT_EQ(engine_.hitTest(middle), &object(path)) << "the touch meant for " << path;
    engine_.queueInput([this, middle] {
      engine_.pointerDown(0, middle, nullptr);
      engine_.pointerUp(0, middle);
    });
    frames(2);
  }

 private:
  SceneLibrary library_;
  Engine engine_;
};

}  // namespace glowplug::test
