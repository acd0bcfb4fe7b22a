// The gas and flame pieces as the game places them, loaded through the scene loader on the real
// engine and physics: the flat's gas together with the flat itself (both at the origin, as the
// lead places them), or the candle or the bonfire on its own. At 50 frames per second each frame
// lasts 0.02 s. The log records, with the frame count at which it happened, every one-shot
// started in the piece and every change of the watched states (a flame, a loop sounding).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/scene_object.h"
#include "player/interactable.h"
#include "player/turner.h"
#include "tests/home/flat_fixture.h"

namespace glowplug::test {

class GasScene : public PieceScene {
 public:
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

  GasScene(std::string root, const nlohmann::json& objects) : PieceScene(std::move(root)) {
    start(parse(objects, "gas_test.json"), [this](const Event& e) { record(e); });
    log_.clear();  // the flat's hums starting with the scene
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
  // Besides running the frames, counts them and checks the watched states after each.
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
  std::string takeLog() { return take(log_); }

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
  void record(const Event& e) {
    if (e.type != "sound_one_shot") return;
    const std::string object = underRoot(e.data.value("object", ""));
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

  int frame_ = 0;
  std::vector<Watched> watched_;
  std::vector<std::string> log_;
};

}  // namespace glowplug::test
