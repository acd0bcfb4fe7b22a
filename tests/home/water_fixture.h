// The water pieces as the game places them, loaded through the scene loader on the real engine
// and physics: the flat's water together with the flat itself (both at the origin, as the lead
// places them), or the cottage's room on its own. At 50 frames per second each frame runs one
// 0.02 s physics step; every sound started is logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/scene_object.h"
#include "player/interactable.h"
#include "tests/home/flat_fixture.h"

namespace glowplug::test {

class WaterScene : public PieceScene {
 public:
  // The flat with its water; `extra` objects go at the scene's top level after them.
  static std::unique_ptr<WaterScene> flat(const Overrides& set = {},
                                          const nlohmann::json& extra = nlohmann::json::array()) {
    nlohmann::json objects = {{{"piece", "pieces/flat.json"}},
                              {{"piece", "pieces/flat_water.json"}, {"set", nlohmann::json(set)}}};
    for (const auto& object : extra) objects.push_back(object);
    return std::make_unique<WaterScene>("FlatWater", objects);
  }

  static std::unique_ptr<WaterScene> house(const Overrides& set = {},
                                           const nlohmann::json& extra = nlohmann::json::array()) {
    nlohmann::json objects = {{{"piece", "pieces/house_water.json"}, {"set", nlohmann::json(set)}}};
    for (const auto& object : extra) objects.push_back(object);
    return std::make_unique<WaterScene>("HouseWater", objects);
  }

  WaterScene(std::string root, const nlohmann::json& objects) : PieceScene(std::move(root)) {
    start(parse(objects, "water_test.json"), [this](const Event& e) { record(e); });
    sounds_.clear();  // the flat's hums starting with the scene
  }

  template <class T>
  T& root() const {
    return *at("").component<T>();
  }
  // Fires the interaction target's wired actions, as the interact button does.
  void interact(const std::string& path) const {
    Interactable* target = at(path).component<Interactable>();
    if (!target) {
      ADD_FAILURE() << "no interaction target at " << path;
      return;
    }
    target->onInteract.invoke();
  }
  // The sounds started since the last call, space-separated, as "Clip@path under the root" ("."
  // for the root itself).
  std::string takeSounds() { return take(sounds_); }

 private:
  void record(const Event& e) {
    if (e.type != "sound_one_shot" && e.type != "sound_played") return;
    std::string object = e.data.value("object", "");
    object = object == root_ ? "." : underRoot(object);
    const std::string prefix = e.type == "sound_played" ? "play:" : "";
    sounds_.push_back(prefix + e.data.value("clip", "") + "@" + object);
  }

  std::vector<std::string> sounds_;
};

}  // namespace glowplug::test
