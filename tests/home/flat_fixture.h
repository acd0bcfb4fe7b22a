// Pieces as the game places them, loaded through the scene loader on the real engine and physics
// at 50 frames per second. PieceScene is what every home fixture shares: the loading, the paths
// under a piece's root and the frame helpers. FlatScene is the flat on its own, with a counter of
// physics steps and a log of every sound started; each frame runs exactly one 0.02 s physics step
// after the first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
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
#include "player/interactable.h"
#include "player/turner.h"
#include "tests/support/probe.h"

namespace glowplug::test {

class PieceScene {
 public:
  // Overrides of a piece's instance, keyed as a scene's "set" writes them.
  using Overrides = std::map<std::string, nlohmann::json>;

  Registry registry;
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;

  // An object of the piece, by its path under the piece's root ("" for the root).
  SceneObject& at(const std::string& path) const {
    SceneObject* object = scene->find(path.empty() ? root_ : root_ + "/" + path);
    if (!object) ADD_FAILURE() << "no object " << root_ << "/" << path;
    return *object;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }

 protected:
  explicit PieceScene(std::string root, Registry types = allTypes())
      : registry(std::move(types)), root_(std::move(root)) {
    engine.targetFrameRate = 50;
  }

  static Registry allTypes() {
    Registry r;
    registerAllTypes(r);
    return r;
  }

  // Loads the scene's top-level objects as if read from `file`, without starting it yet, so a
  // fixture can reach into it before its first frame.
  std::unique_ptr<Scene> parse(const nlohmann::json& objects, const std::string& file) {
    const nlohmann::json text = {{"layers", {{"Interactable", 6}}}, {"objects", objects}};
    auto loaded =
        loadSceneFromText(engine, text.dump(), file, std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    return loaded;
  }
  // Hands every event from now on to `record`, then starts the scene with its first frame.
  void start(std::unique_ptr<Scene> loaded, std::function<void(const Event&)> record) {
    engine.onEvent(std::move(record));
    engine.setScene(std::move(loaded));
    engine.frame();
  }

  // An object's path under the piece's root; objects outside the piece keep their full path.
  std::string underRoot(const std::string& object) const {
    if (object.rfind(root_ + "/", 0) == 0) return object.substr(root_.size() + 1);
    return object;
  }
  // The entries space-separated, emptied for the next call.
  static std::string take(std::vector<std::string>& entries) {
    std::string out;
    for (const auto& entry : entries) out += (out.empty() ? "" : " ") + entry;
    entries.clear();
    return out;
  }

  std::string root_;
};

struct FlatScene : PieceScene {
  FlatElectricalMeter* meter = nullptr;
  Fridge* fridge = nullptr;
  Sonya* sonya = nullptr;
  int steps = 0;                    // physics steps run so far
  std::vector<std::string> sounds;  // "Clip@Object" one-shots and "play:Clip@Object" starts

  static Registry makeRegistry() {
    Registry r = allTypes();
    r.add<Probe>();
    return r;
  }

  // `extra` objects are added to the scene after the flat.
  explicit FlatScene(const Overrides& set = {},
                     const nlohmann::json& extra = nlohmann::json::array())
      : PieceScene("Flat", makeRegistry()) {
    nlohmann::json objects = {{{"piece", "pieces/flat.json"}, {"set", nlohmann::json(set)}}};
    objects.push_back({{"name", "StepCounter"}, {"components", {{{"type", "Probe"}}}}});
    for (const auto& object : extra) objects.push_back(object);
    auto loaded = parse(objects, "flat_test.json");
    Probe& probe = *scene->find("StepCounter")->component<Probe>();
    probe.logFrames = false;
    probe.onStepDo = [this](Probe&) { ++steps; };
    meter = at("Hall/MeterBox").component<FlatElectricalMeter>();
    fridge = at("Kitchen/Fridge/Door").component<Fridge>();
    sonya = at("LivingRoom/Television").component<Sonya>();
    start(std::move(loaded), [this](const Event& e) { record(e); });
    sounds.clear();  // the hums starting with the scene
  }

  bool lightOn(const std::string& path) const { return at(path).component<Light>()->enabled(); }
  bool glows(const std::string& material) const {
    auto* m = dynamic_cast<Material*>(scene->findAsset(material));
    if (!m) ADD_FAILURE() << "no material " << material;
    return m && m->isKeywordEnabled("_EMISSION");
  }
  bool active(const std::string& path) const { return at(path).activeSelf(); }
  AudioSource& source(const std::string& path) const { return *at(path).component<AudioSource>(); }
  // The sounds started since the last call, space-separated.
  std::string takeSounds() { return take(sounds); }

 private:
  void record(const Event& e) {
    const std::string where = e.data.value("clip", "") + "@" + e.data.value("object", "");
    if (e.type == "sound_one_shot") sounds.push_back(where);
    if (e.type == "sound_played") sounds.push_back("play:" + where);
  }
};

// A player's press on an interaction target of the flat, and a turn of a knob up or down.
inline void interact(FlatScene& flat, const std::string& path) {
  Interactable* target = flat.at(path).component<Interactable>();
  ASSERT_NE(target, nullptr) << path;
  target->onInteract.invoke();
}

inline void turn(FlatScene& flat, const std::string& path, bool up) {
  Turner* knob = flat.at(path).component<Turner>();
  ASSERT_NE(knob, nullptr) << path;
  (up ? knob->Up : knob->Down).invoke();
}

}  // namespace glowplug::test
