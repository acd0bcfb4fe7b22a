// What the menu and settings-panel suites share: the engine with every game type, scene loads that
// give an empty scene of the asked name, a scene built object by object, the buttons' marks and
// the switch presses the panels are checked with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "game/game_types.h"
#include "player/mouse.h"
#include "tests/support/probe.h"

namespace glowplug::test {

// Objects go into `building` (made by build()) until run() hands it to the engine.
struct MenuWorld : TestWorld {
  int loads = 0;  // scene loads asked of the engine
  std::unique_ptr<Scene> building;
  // The pending load at each moment an object was activated: "object:scene", "object:none".
  std::vector<std::string> activatedWithLoadPending;

  MenuWorld() {
    registerGameTypes(registry);
    factory = [this](Engine& e, const std::string& name) {
      ++loads;
      return std::make_unique<Scene>(e, name);
    };
    engine.onEvent([this](const Event& e) {
      if (e.type == "object_activated") {
        activatedWithLoadPending.push_back(e.data["object"].get<std::string>() + ":" +
                                           engine.pendingLoad().value_or("none"));
      }
    });
  }

  void build(std::string sceneName) { building = newScene(std::move(sceneName)); }
  SceneObject& object(const std::string& name, bool active = true) {
    SceneObject& o = building->createObject(name);
    o.setActive(active);
    return o;
  }
  using TestWorld::add;
  // A new object `name` carrying a T.
  template <class T>
  T& add(const std::string& name, bool active = true) {
    return add<T>(*building, object(name, active));
  }
  Slider& slider(const std::string& name, float max, float value) {
    Slider& s = add<Slider>(name);
    s.maxValue = max;
    s.setValue(value);
    return s;
  }
  // The player's camera with its mouse look, which the panels drive.
  Camera& playerCamera(Mouse*& look) {
    SceneObject& o = object("PlayerCamera");
    Camera& camera = add<Camera>(*building, o);
    look = &add<Mouse>(*building, o);
    return camera;
  }
  void run() { engine.setScene(std::move(building)); }

  void call(Component& c, const std::string& op) { c.type().op(op)->call(c); }
  bool active(const std::string& path) const { return engine.scene()->find(path)->activeSelf(); }
};

// How a button shows whether it is the chosen one.
inline std::string mark(const Image* image, Color chosen, Color notChosen) {
  if (image->color == chosen) return "blue";
  if (image->color == notChosen) return "white";
  return "other";
}

// What a switch shows before it is pressed, after one press and after a second press.
struct SwitchStates {
  std::string before, afterOne, afterTwo;
};

// Presses the switch `op` of `panel` twice, a frame before each press.
template <class World>
void expectSwitchStates(World& w, Component& panel, const std::string& op,
                        const std::function<std::string(World&)>& state,
                        const SwitchStates& expected) {
  w.frames(1);
  EXPECT_EQ(state(w), expected.before);
  w.call(panel, op);
  EXPECT_EQ(state(w), expected.afterOne);
  w.frames(1);
  w.call(panel, op);
  EXPECT_EQ(state(w), expected.afterTwo);
}

// A quality button pressed on a fresh panel, a frame after it started.
struct QualityCase {
  std::string op;
  int level;
  std::string marks;  // of the low, medium and high buttons
};

template <class Panel>
void expectQualityButtons(const std::vector<QualityCase>& cases) {
  for (const QualityCase& c : cases) {
    SCOPED_TRACE(c.op);
    Panel w;
    w.frames(1);
    w.call(*w.panel, c.op);
    EXPECT_EQ(w.engine.qualityLevel(), c.level);
    EXPECT_EQ(w.qualityMarks(), c.marks);
  }
}

}  // namespace glowplug::test
