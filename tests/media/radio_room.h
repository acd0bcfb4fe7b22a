// A room with radio sets placed from the game's own pieces (scenes/pieces/radio*.json) by the
// scene loader, run by the real frame loop. Tests press the sets' knobs by operation name, the
// way the interaction targets' lists do, and read what is heard from the sets' audio sources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

class RadioRoom {
 public:
  // `objects` is the body of the scene's object list, e.g.
  // {"piece": "pieces/radio.json", "name": "Radio"}.
  explicit RadioRoom(const std::string& objects, const std::string& assets = "{}") {
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") clicks.push_back(e.data["clip"].get<std::string>());
    });
    const std::string text = R"({"layers": {"Interactable": 6}, "assets": )" + assets +
                             R"(, "objects": [)" + objects + "]}";
    engine.setScene(loadSceneFromText(engine, text, "radio_room.json", dataDir()));
    engine.frame();
  }

  static std::filesystem::path dataDir() {
    return std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes";
  }

  Scene& scene() { return *engine.scene(); }
  SceneObject& object(std::string_view path) {
    SceneObject* o = scene().find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  // The first component of the registered type `type` on the object at `path`.
  Component& component(std::string_view path, std::string_view type) {
    for (Component* c : object(path).components()) {
      if (c->type().name == type) return *c;
    }
    ADD_FAILURE() << "no " << type << " on " << path;
    return *object(path).components().front();
  }
  AudioSource& source(std::string_view path) { return *object(path).component<AudioSource>(); }

  // Calls an operation the way a wired list does, `times` times.
  static void press(Component& set, std::string_view op, int times = 1) {
    const OpInfo* info = set.type().op(op);
    ASSERT_NE(info, nullptr) << set.type().name << " has no " << op;
    for (int i = 0; i < times; ++i) info->call(set);
  }

  // The channels among `names` (objects under `root`) that are unmuted: what the set is tuned
  // to, whatever its volume. "none" when all are muted.
  std::string tunedTo(const std::string& root, const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
      if (!source(root + "/" + name).mute) out += (out.empty() ? "" : "+") + name;
    }
    return out.empty() ? "none" : out;
  }
  // The channels among `names` that sound now: playing, unmuted and above volume 0.
  std::string heard(const std::string& root, const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
      const AudioSource& s = source(root + "/" + name);
      if (s.isPlaying() && s.effectiveVolume() > 0) out += (out.empty() ? "" : "+") + name;
    }
    return out.empty() ? "silence" : out;
  }
  // The one-shot clips played since the last call, joined by "+"; "-" for none.
  std::string takeClicks() {
    std::string out;
    for (const auto& c : clicks) out += (out.empty() ? "" : "+") + c;
    clicks.clear();
    return out.empty() ? "-" : out;
  }

  Engine engine{gameRegistry(), nullptr};
  std::vector<std::string> clicks;
};

}  // namespace glowplug::test
