// What the frame loop costs per component hook, next to a plain loop of direct virtual calls on
// the same components; and what loading a large generated scene costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"

namespace glowplug {
namespace {

// A component whose hooks do a little real work, so the compiler cannot drop the calls.
class Spinner : public Component {
  GLOWPLUG_COMPONENT(Spinner)
  float angle = 0;  // degrees
  void onFrame() override { angle += 1.5f; }
  void onPhysicsStep() override { angle -= 0.5f; }
  static void reflect(Reflector<Spinner>& r) { r.field("angle", &Spinner::angle); }
};

constexpr int kComponents = 2000;

struct SpinnerWorld {
  Registry registry;
  Engine engine;
  std::vector<Component*> components;

  SpinnerWorld() : registry(makeRegistry()), engine(registry, nullptr) {
    auto scene = std::make_unique<Scene>(engine, "Bench");
    const TypeInfo& type = *registry.find("Spinner");
    for (int i = 0; i < kComponents; ++i) {
      SceneObject& o = scene->createObject("O" + std::to_string(i));
      components.push_back(&scene->addComponent(o, type));
    }
    engine.setScene(std::move(scene));
    engine.targetFrameRate = 50;  // one physics step per frame: one of each hook per component
    engine.frame();
  }
  static Registry makeRegistry() {
    Registry r;
    r.add<Spinner>();
    return r;
  }
};

void BM_FrameLoopHooks(benchmark::State& state) {
  SpinnerWorld world;
  for (auto _ : state) world.engine.frame();
  state.counters["ns_per_hook"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents * 2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopHooks);

// The floor: the same hooks called directly, with no state checks, phases or scheduler.
void BM_PlainVirtualCalls(benchmark::State& state) {
  SpinnerWorld world;
  for (auto _ : state) {
    for (Component* c : world.components) c->onPhysicsStep();
    for (Component* c : world.components) c->onFrame();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_hook"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents * 2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCalls);

std::string generatedScene(int objects) {
  std::string text =
      R"({"scene": "Generated", "assets": {"materials": [{"name": "Grey"}]}, "objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) text += ",";
    text +=
        R"({"name": "Block)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 100) +
        ", 0, " + std::to_string(i / 100) +
        R"(], "components": [{"type": "Renderer", "materials": ["Grey"]}], "children": [{"name": "Lamp", "components": [{"type": "Light", "intensity": 2}]}]})";
  }
  return text + "]}";
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  Registry registry;
  registerAllTypes(registry);
  Engine engine(registry, nullptr);
  // Each entry has a child, so the scene holds twice as many objects as entries.
  const std::string text = generatedScene(static_cast<int>(state.range(0)) / 2);
  for (auto _ : state) {
    auto scene = loadSceneFromText(engine, text, "generated.json", ".");
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glowplug

namespace {
// Prints, after the table, how many times the plain loop's cost one frame-loop hook costs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (name == "BM_FrameLoopHooks") loop_ = run.GetAdjustedRealTime();
      if (name == "BM_PlainVirtualCalls") plain_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (loop_ > 0 && plain_ > 0) {
      std::printf("frame loop hook cost / plain virtual call cost: %.2f\n", loop_ / plain_);
    }
  }

 private:
  double loop_ = 0, plain_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
