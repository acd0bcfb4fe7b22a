// The flat as the game places it: scenes/pieces/flat.json loaded through the scene loader, on the
// real engine and physics, with a counter of physics steps and a log of every sound started.
// At 50 frames per second each frame runs exactly one 0.02 s physics step after the first.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge.h"
#include "home/sonya.h"
#include "tests/support/probe.h"

namespace glowplug::test {

struct FlatScene {
  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;
  FlatElectricalMeter* meter = nullptr;
  Fridge* fridge = nullptr;
  Sonya* sonya = nullptr;
  int steps = 0;                    // physics steps run so far
  std::vector<std::string> sounds;  // "Clip@Object" one-shots and "play:Clip@Object" starts

  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    r.add<Probe>();
    return r;
  }

  // Overrides of the piece instance, keyed as a scene's "set" writes them.
  using Overrides = std::map<std::string, nlohmann::json>;

  // `extra` objects are added to the scene after the flat.
  explicit FlatScene(const Overrides& set = {},
                     const nlohmann::json& extra = nlohmann::json::array()) {
    engine.targetFrameRate = 50;
    nlohmann::json text = {
        {"layers", {{"Interactable", 6}}},
        {"objects", {{{"piece", "pieces/flat.json"}, {"set", nlohmann::json(set)}}}}};
    text["objects"].push_back({{"name", "StepCounter"}, {"components", {{{"type", "Probe"}}}}});
    for (const auto& object : extra) text["objects"].push_back(object);
    auto loaded = loadSceneFromText(engine, text.dump(), "flat_test.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    Probe& probe = *scene->find("StepCounter")->component<Probe>();
    probe.logFrames = false;
    probe.onStepDo = [this](Probe&) { ++steps; };
    meter = at("Hall/MeterBox").component<FlatElectricalMeter>();
    fridge = at("Kitchen/Fridge/Door").component<Fridge>();
    sonya = at("LivingRoom/Television").component<Sonya>();
    engine.onEvent([this](const Event& e) { record(e); });
    engine.setScene(std::move(loaded));
    engine.frame();
    sounds.clear();  // the hums starting with the scene
  }

  SceneObject& at(const std::string& path) const {
    SceneObject* object = scene->find("Flat/" + path);
    if (!object) ADD_FAILURE() << "no object Flat/" << path;
    return *object;
  }
  bool lightOn(const std::string& path) const { return at(path).component<Light>()->enabled(); }
  bool glows(const std::string& material) const {
    auto* m = dynamic_cast<Material*>(scene->findAsset(material));
    if (!m) ADD_FAILURE() << "no material " << material;
    return m && m->isKeywordEnabled("_EMISSION");
  }
  bool active(const std::string& path) const { return at(path).activeSelf(); }
  AudioSource& source(const std::string& path) const { return *at(path).component<AudioSource>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // The sounds started since the last call, space-separated.
  std::string takeSounds() {
    std::string out;
    for (const auto& s : sounds) out += (out.empty() ? "" : " ") + s;
    sounds.clear();
    return out;
  }

 private:
  void record(const Event& e) {
    const std::string where = e.data.value("clip", "") + "@" + e.data.value("object", "");
    if (e.type == "sound_one_shot") sounds.push_back(where);
    if (e.type == "sound_played") sounds.push_back("play:" + where);
  }
};

}  // namespace glowplug::test
