// The countryside's sky piece (scenes/pieces/countryside_sky.json) placed by the scene loader the
// way the location places it, with a porch lamp of its own to switch, run by the real frame loop
// at one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "tests/support/fields.h"
#include "tests/support/game_registry.h"
#include "world/day_night_cycle.h"

namespace glowplug::test {

inline constexpr float kStep = 0.02f;

// The lamps the location hands to the clock: the piece's own two and the porch lamp.
inline constexpr std::string_view kLightsSet =
    R"("Sun#DayNightCycle.lights": ["Sky/Lamps/YardLantern/Lamp", "Sky/Lamps/CottageRoom", "PorchLamp/Bulb"])";

inline std::filesystem::path dataDir() {
  return std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes";
}

// The TimeCycle whose realTime is `hours` in float, exactly where one exists (every window bound
// has one), so bounds are hit on the dot.
inline float cycleFor(float hours) {
  float c = hours / 24.0f;
  for (int i = 0; i < 64 && c * 24.0f != hours; ++i) {
    c = std::nextafter(c, c * 24.0f < hours ? 2.0f : -1.0f);
  }
  return c * 24.0f == hours ? c : hours / 24.0f;
}

inline std::string hoursText(float hours) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(hours));
  return text;
}

// `extra` is a list of "set" entries, each followed by a comma.
inline std::string withLamps(std::string_view extra = "") {
  return std::string(extra) + std::string(kLightsSet);
}

inline constexpr std::string_view kRender =
    R"({"ambientIntensity": 1, "fog": true, "fogDensity": 0.03})";

struct Countryside {
  Engine engine{gameRegistry(), nullptr};
  DayNightCycle* clock = nullptr;
  Light* sun = nullptr;

  // `set` holds the piece's "set" entries; withLamps() adds the location's lamps to a few more.
  explicit Countryside(const std::string& set = withLamps(), std::string_view render = kRender) {
    engine.targetFrameRate = 50;  // one physics step per frame
    const std::string text = R"({"render": )" + std::string(render) +
                             R"(, "objects": [
        {"piece": "pieces/countryside_sky.json", "name": "Sky", "set": {)" +
                             set + R"(}},
        {"name": "PorchLamp", "children": [
          {"name": "Bulb", "active": false, "components": [{"type": "Light"}]}]}]})";
    engine.setScene(loadSceneFromText(engine, text, "countryside_sky_test.json", dataDir()));
    clock = object("Sky/Sun").component<DayNightCycle>();
    sun = object("Sky/Sun").component<Light>();
  }

  Scene& scene() { return *engine.scene(); }
  RenderSettings& render() { return scene().renderSettings; }
  SceneObject& object(std::string_view path) {
    SceneObject* o = scene().find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  bool active(std::string_view path) { return object(path).activeSelf(); }
  Material& material(std::string_view name) {
    return *static_cast<Material*>(scene().findAsset(name));
  }
  bool windowsGlow() { return material("CottageWindows").isKeywordEnabled("_EMISSION"); }
  AudioSource& bells() { return *object("Sky/Church/Bells").component<AudioSource>(); }
  // The clip the bells ring, or "-" while they are switched off.
  std::string bellsRinging() {
    AudioSource& b = bells();
    if (!b.enabled()) return "-";
    return b.clip ? b.clip->name() : "no clip";
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Stops the clock where it is: every step from now on runs at the same time of day.
  void freeze() { clock->dayInSeconds = std::numeric_limits<float>::infinity(); }
  // With the clock frozen: one step at exactly `hours`.
  void stepAt(float hours) {
    clock->TimeCycle = cycleFor(hours);
    engine.frame();
  }
  float hidden(std::string_view field) { return readNumber(*clock, field); }
};

}  // namespace glowplug::test
