// The town as the game loads it: one physics step next to the same bodies and colliders stepped
// by plain Bullet, and loading it next to reading and parsing its files. Each pair is measured in
// the same run, so their ratio holds on any machine; bench/goals.py prints them with their goals.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/physics/plain_bullet_world.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "game/game_types.h"

namespace glowplug {
namespace {

const std::filesystem::path kData = std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes";

struct RunningTown {
  Registry registry;
  SceneLibrary library{kData};
  Engine engine;

  RunningTown() : registry(makeRegistry()), engine(registry, library.loader()) {
    engine.targetFrameRate = 50;  // one physics step a frame
    engine.loadScene("Town");
    for (int i = 0; i < 250; ++i) engine.frame();  // five seconds: traffic under way
  }
  Scene& scene() { return *engine.scene(); }
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }
};

// Our step of the town's world, on its own (no component hooks).
void BM_TownPhysicsStep(benchmark::State& state) {
  RunningTown town;
  PhysicsWorld& world = *town.scene().physics();
  for (auto _ : state) world.step(0.02f);
  state.SetLabel("per physics step");
}
BENCHMARK(BM_TownPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same bodies and colliders, where they stand after five seconds, in one plain Bullet world.
void BM_TownPlainBullet(benchmark::State& state) {
  RunningTown town;
  PlainBulletWorld world(town.scene());
  for (auto _ : state) world.step(0.02f);
  state.counters["bodies"] = world.bodies();
  state.counters["colliders"] = world.colliders();
  state.SetLabel("per physics step");
}
BENCHMARK(BM_TownPlainBullet)->Unit(benchmark::kMicrosecond);

// A whole frame of the town, hooks, physics and delayed calls.
void BM_TownFrame(benchmark::State& state) {
  RunningTown town;
  for (auto _ : state) town.engine.frame();
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

void BM_TownLoad(benchmark::State& state) {
  RunningTown town;
  for (auto _ : state) {
    auto scene = town.library.load(town.engine, "Town");
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_TownLoad)->Unit(benchmark::kMillisecond);

// The files the town is made of: its own and every piece it names, each once.
void collectPieces(const nlohmann::json& j, std::set<std::string>& pieces) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "piece" && it.value().is_string())
        pieces.insert(it.value().get<std::string>());
      collectPieces(it.value(), pieces);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collectPieces(e, pieces);
  }
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> townFiles() {
  std::vector<std::filesystem::path> files{kData / "town.json"};
  std::set<std::string> seen;
  for (size_t i = 0; i < files.size(); ++i) {
    std::set<std::string> pieces;
    collectPieces(nlohmann::json::parse(readFile(files[i]), nullptr, true, true), pieces);
    for (const std::string& p : pieces) {
      if (seen.insert(p).second) files.push_back(kData / p);
    }
  }
  return files;
}

// The floor for loading: reading the same files and parsing them as JSON, nothing built.
void BM_TownParseFiles(benchmark::State& state) {
  const std::vector<std::filesystem::path> files = townFiles();
  for (auto _ : state) {
    for (const auto& f : files) {
      auto j = nlohmann::json::parse(readFile(f), nullptr, true,
                                     true);  // comments allowed, as the loader does
      benchmark::DoNotOptimize(j);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_TownParseFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glowplug
