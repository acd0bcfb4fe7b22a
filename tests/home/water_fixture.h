// The water pieces as the game places them, loaded through the scene loader on the real engine
// and physics: the flat's water together with the flat itself (both at the origin, as the lead
// places them), or the cottage's room on its own. At 50 frames per second each frame runs one
// 0.02 s physics step; every sound started is logged.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "player/interactable.h"

namespace glowplug::test {

class WaterScene {
 public:
  // Overrides of the water piece's instance, keyed as a scene's "set" writes them.
  using Overrides = std::map<std::string, nlohmann::json>;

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

  WaterScene(std::string root, const nlohmann::json& objects) : root_(std::move(root)) {
    engine.targetFrameRate = 50;
    const nlohmann::json text = {{"layers", {{"Interactable", 6}}}, {"objects", objects}};
    auto loaded = loadSceneFromText(engine, text.dump(), "water_test.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.onEvent([this](const Event& e) { record(e); });
    engine.setScene(std::move(loaded));
    engine.frame();
    sounds_.clear();  // the flat's hums starting with the scene
  }

  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;

  // An object of the water piece, by its path under the piece's root ("" for the root).
  SceneObject& at(const std::string& path) const {
    SceneObject* object = scene->find(path.empty() ? root_ : root_ + "/" + path);
    if (!object) ADD_FAILURE() << "no object " << root_ << "/" << path;
    return *object;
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
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // The sounds started since the last call, space-separated, as "Clip@path under the root" ("."
  // for the root itself).
  std::string takeSounds() {
    std::string out;
    for (const auto& s : sounds_) out += (out.empty() ? "" : " ") + s;
    sounds_.clear();
    return out;
  }

 private:
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }
  void record(const Event& e) {
    if (e.type != "sound_one_shot" && e.type != "sound_played") return;
    std::string object = e.data.value("object", "");
    if (object == root_) object = ".";
    if (object.rfind(root_ + "/", 0) == 0) object = object.substr(root_.size() + 1);
    const std::string prefix = e.type == "sound_played" ? "play:" : "";
    sounds_.push_back(prefix + e.data.value("clip", "") + "@" + object);
  }

  std::string root_;
  std::vector<std::string> sounds_;
};

}  // namespace glowplug::test
