// The gas and flame pieces as the game places them, loaded through the scene loader on the real
// engine and physics: the flat's gas together with the flat itself (both at the origin, as the
// lead places them), or the candle or the bonfire on its own. At 50 frames per second each frame
// lasts 0.02 s. The log records, with the frame count at which it happened, every one-shot
// started in the piece and every change of the watched states (a flame, a loop sounding).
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
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "player/interactable.h"
#include "player/turner.h"

namespace glowplug::test {

class GasScene {
 public:
  // Overrides of the piece's instance, keyed as a scene's "set" writes them.
  using Overrides = std::map<std::string, nlohmann::json>;

  static std::unique_ptr<GasScene> flat(const Overrides& set = {}) {
    const nlohmann::json objects = {
        {{"piece", "pieces/flat.json"}},
        {{"piece", "pieces/flat_gas.json"}, {"set", nlohmann::json(set)}}};
    return std::make_unique<GasScene>("FlatGas", objects);
  }
  static std::unique_ptr<GasScene> candle(const Overrides& set = {}) {
    return piece("Candle", "pieces/candle.json", set);
  }
  static std::unique_ptr<GasScene> bonfire(const Overrides& set = {}) {
    return piece("Bonfire", "pieces/bonfire.json", set);
  }

  GasScene(std::string root, const nlohmann::json& objects) : root_(std::move(root)) {
    engine.targetFrameRate = 50;
    const nlohmann::json text = {{"layers", {{"Interactable", 6}}}, {"objects", objects}};
    auto loaded = loadSceneFromText(engine, text.dump(), "gas_test.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.onEvent([this](const Event& e) { record(e); });
    engine.setScene(std::move(loaded));
    engine.frame();
    log_.clear();  // the flat's hums starting with the scene
  }

  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;

  // An object of the piece, by its path under the piece's root ("" for the root).
  SceneObject& at(const std::string& path) const {
    SceneObject* object = scene->find(path.empty() ? root_ : root_ + "/" + path);
    if (!object) ADD_FAILURE() << "no object " << root_ << "/" << path;
    return *object;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* found = at(path).component<T>();
    if (!found) ADD_FAILURE() << "no such component at " << path;
    return *found;
  }

  // Logs "label+" and "label-" whenever `state` changes, checked after every frame and action.
  void watch(const std::string& label, std::function<bool()> state) {
    watched_.push_back({label, std::move(state), false});
    watched_.back().last = watched_.back().state();
  }
  void watchActive(const std::string& label, const std::string& path) {
    SceneObject* object = &at(path);
    watch(label, [object] { return object->activeSelf(); });
  }
  void watchPlaying(const std::string& label, const std::string& path) {
    AudioSource* source = &component<AudioSource>(path);
    watch(label, [source] { return source->isPlaying(); });
  }

  // Fires the interaction target's wired actions, as the interact button does.
  void interact(const std::string& path) {
    component<Interactable>(path).onInteract.invoke();
    poll();
  }
  // Fires a knob's up or down actions, as the up and down buttons do.
  void turnUp(const std::string& path) {
    component<Turner>(path).Up.invoke();
    poll();
  }
  void turnDown(const std::string& path) {
    component<Turner>(path).Down.invoke();
    poll();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame();
      ++frame_;
      poll();
    }
  }
  // Runs frames up to the given count since the scene's first frame.
  void untilFrame(int frame) { frames(frame - frame_); }
  int frame() const { return frame_; }

  // What happened since the last call, space-separated: "frame:Clip@path" for one-shots and
  // "frame:label+" / "frame:label-" for watched states.
  std::string takeLog() {
    std::string out;
    for (const auto& entry : log_) out += (out.empty() ? "" : " ") + entry;
    log_.clear();
    return out;
  }

 private:
  struct Watched {
    std::string label;
    std::function<bool()> state;
    bool last;
  };

  static std::unique_ptr<GasScene> piece(const std::string& root, const std::string& file,
                                         const Overrides& set) {
    const nlohmann::json objects = {{{"piece", file}, {"set", nlohmann::json(set)}}};
    return std::make_unique<GasScene>(root, objects);
  }
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }
  void record(const Event& e) {
    if (e.type != "sound_one_shot") return;
    std::string object = e.data.value("object", "");
    if (object.rfind(root_ + "/", 0) == 0) object = object.substr(root_.size() + 1);
    log_.push_back(std::to_string(frame_) + ":" + e.data.value("clip", "") + "@" + object);
  }
  void poll() {
    for (Watched& w : watched_) {
      const bool now = w.state();
      if (now == w.last) continue;
      w.last = now;
      log_.push_back(std::to_string(frame_) + ":" + w.label + (now ? "+" : "-"));
    }
  }

  std::string root_;
  int frame_ = 0;
  std::vector<Watched> watched_;
  std::vector<std::string> log_;
};

}  // namespace glowplug::test
