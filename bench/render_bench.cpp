// What drawing one frame of the town costs at 1920 × 1080, next to 2,000 instanced boxes drawn
// in the same run, each frame finished with glFinish. The ratio (town ÷ boxes) is the figure to
// watch: it does not depend on how fast the machine is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "frontend/gl.h"
#include "frontend/scene_renderer.h"
#include "frontend/window.h"
#include "game/game_types.h"

namespace glowplug {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kBoxes = 2000;

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerAllTypes(reg);
    return reg;
  }();
  return r;
}

Window& window() {
  static std::ostringstream notes;
  static Window w(WindowOptions{kWidth, kHeight, false, "glowplug render bench"}, notes);
  return w;
}

// 50 × 40 boxes of a few colours on a ground, in front of a camera, under the noon sun.
std::string boxesScene() {
  std::string objects =
      R"({"name": "Sun", "rotation": [60, 20, 0], "components": [{"type": "Light", "kind": "Directional", "intensity": 1}]},
         {"name": "Eye", "position": [0, 12, -30], "rotation": [20, 0, 0], "components": [{"type": "Camera", "farClipPlane": 300}]},
         {"name": "Ground", "shape": {"kind": "plane", "size": [200, 1, 200], "color": "#606060"}})";
  const char* colors[] = {"#c03030", "#30c030", "#3030c0", "#c0c030"};
  for (int i = 0; i < kBoxes; ++i) {
    const int x = i % 50, z = i / 50;
    objects += R"(, {"name": "Box", "position": [)" + std::to_string(x * 2 - 50) + ", 0.5, " +
               std::to_string(z * 2) + R"(], "shape": {"kind": "box", "color": ")" + colors[i % 4] +
               R"("}})";
  }
  return R"({"objects": [)" + objects + "]}";
}

struct World {
  SceneLibrary library{GLOWPLUG_SOURCE_DIR "/scenes"};
  Engine engine{registry(), library.loader()};
};

// The benchmark's argument is the quality level: 1 without sun shadows, 3 with them.
void drawFrames(benchmark::State& state, World& world) {
  window();
  world.engine.setQualityLevel(static_cast<int>(state.range(0)));
  gl::Framebuffer target;
  target.resize(kWidth, kHeight, true);
  SceneRenderer renderer;
  for (auto _ : state) {
    target.bind();
    renderer.draw(*world.engine.scene(), world.engine, kWidth, kHeight);
    glFinish();
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["shapes"] = renderer.stats().shapes;
  state.counters["instances"] = renderer.stats().instances;
}

void BM_Town(benchmark::State& state) {
  World world;
  world.engine.deviceHour = 12;
  world.engine.setScene(world.library.load(world.engine, "Town"));
  for (int i = 0; i < 10; ++i) world.engine.frame();
  drawFrames(state, world);
}
BENCHMARK(BM_Town)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_InstancedBoxes(benchmark::State& state) {
  World world;
  world.engine.setScene(
      loadSceneFromText(world.engine, boxesScene(), "boxes.json", GLOWPLUG_SOURCE_DIR "/scenes"));
  world.engine.frame();
  drawFrames(state, world);
}
BENCHMARK(BM_InstancedBoxes)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Keeps each run's time per frame, to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        perFrame[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> perFrame;
};

}  // namespace
}  // namespace glowplug

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a driver the caller chose
  benchmark::Initialize(&argc, argv);
  glowplug::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* quality : {"1", "3"}) {
    const auto town = reporter.perFrame.find(std::string("BM_Town/") + quality);
    const auto boxes = reporter.perFrame.find(std::string("BM_InstancedBoxes/") + quality);
    if (town == reporter.perFrame.end() || boxes == reporter.perFrame.end()) continue;
    std::printf("quality %s: town / 2000 instanced boxes = %.2f\n", quality,
                town->second / boxes->second);
  }
  benchmark::Shutdown();
  return 0;
}
