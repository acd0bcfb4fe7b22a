// A loaded scene written out as text, one line an object, a component or an asset, with every
// value the scene data can give: two scene files that load to the same scene give the same dump,
// and a difference names the object and field where they part.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/video.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

// Numbers go through JSON so that a float is written with every digit it has.
inline nlohmann::json dumpVec(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline nlohmann::json dumpColor(Color c) {
  return {c.r, c.g, c.b, c.a};
}

inline std::string dumpObject(const SceneObject& o) {
  const Quat q = o.localRotation();
  const Shape& s = o.shape;
  const nlohmann::json line = {o.path(),
                               o.tag(),
                               o.layer(),
                               o.activeSelf(),
                               dumpVec(o.localPosition()),
                               {q.x, q.y, q.z, q.w},
                               dumpVec(o.localScale()),
                               static_cast<int>(s.kind),
                               dumpVec(s.size),
                               dumpColor(s.color),
                               s.material,
                               s.slot};
  return "object " + line.dump();
}

// Every field the component's type registers, public or not, read through the registry.
inline std::string dumpComponent(const Component& c) {
  std::string line = "  " + c.type().name;
  for (const FieldInfo& f : c.type().fields) line += " " + f.name + "=" + f.get(c).dump();
  return line;
}

inline std::string dumpAsset(const Asset& a) {
  nlohmann::json line = {a.kind(), a.name()};
  if (const auto* m = dynamic_cast<const Material*>(&a)) {
    line.push_back(dumpColor(m->color));
    line.push_back(m->keywords());
  } else if (const auto* clip = dynamic_cast<const AudioClip*>(&a)) {
    line.push_back(clip->length());
    line.push_back(clip->file());
  } else if (const auto* video = dynamic_cast<const VideoClip*>(&a)) {
    line.push_back(video->length());
    line.push_back(video->file());
    line.push_back(video->sound() ? video->sound()->name() : "");
  }
  return "asset " + line.dump();
}

inline std::vector<std::string> dumpScene(const Scene& scene) {
  std::vector<std::string> lines{"scene " + scene.name()};
  for (size_t i = 0; i < scene.layerNames.size(); ++i) {
    lines.push_back(
        "layer " +
        nlohmann::json{i, scene.layerNames[i], scene.physicsSettings.collides[i]}.dump());
  }
  const RenderSettings& r = scene.renderSettings;
  lines.push_back("settings " + nlohmann::json{r.ambientIntensity, r.reflectionIntensity, r.fog,
                                               dumpColor(r.fogColor), r.fogDensity,
                                               dumpVec(scene.physicsSettings.gravity)}
                                    .dump());
  for (const auto& [name, asset] : scene.assets()) lines.push_back(dumpAsset(*asset));
  for (const SceneObject* o : scene.objects()) {
    lines.push_back(dumpObject(*o));
    for (const Component* c : o->components()) lines.push_back(dumpComponent(*c));
  }
  return lines;
}

// Loads `nameOrFile` from the data folder `dataDir` without running a frame, and dumps it.
inline std::vector<std::string> loadAndDump(const std::filesystem::path& dataDir,
                                            const std::string& nameOrFile) {
  SceneLibrary library(dataDir);
  Engine engine(gameRegistry(), library.loader());
  return dumpScene(*library.load(engine, nameOrFile));
}

// Fails naming the first line where the dumps part, rather than printing thousands of lines.
inline void expectSameDump(const std::vector<std::string>& expected,
                           const std::vector<std::string>& actual, const std::string& what) {
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (e == expected.end() && a == actual.end()) return;
  ADD_FAILURE() << what << " differs at line " << (e - expected.begin())
                << ":\n  expected: " << (e == expected.end() ? "(end)" : *e)
                << "\n  actual:   " << (a == actual.end() ? "(end)" : *a);
}

}  // namespace glowplug::test
