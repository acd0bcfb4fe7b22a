// What the front-end's tests share: one offscreen window for the test's process (ctest runs each
// test in a process of its own, with SDL_VIDEODRIVER=offscreen), a running engine on the
// repository's scenes, and the mean colour of a region of a drawn picture.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "frontend/gl.h"
#include "frontend/window.h"
#include "game/game_types.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {

inline Window& testWindow() {
  static std::ostringstream notes;
  static Window window(WindowOptions{1920, 1080, false, "glowplug test"}, notes);
  return window;
}

// A scene of the repository running in an engine of its own.
class SceneRun {
 public:
  explicit SceneRun(const std::string& scene, int hour = 12)
      : library_(GLOWPLUG_SOURCE_DIR "/scenes"), engine_(registry(), library_.loader()) {
    engine_.deviceHour = hour;
    engine_.setScene(library_.load(engine_, scene));
  }
  // Loads JSON scene text (pieces are looked up in the repository's scenes).
  static std::unique_ptr<SceneRun> fromText(const std::string& text) {
    auto run = std::unique_ptr<SceneRun>(new SceneRun());
    run->engine_.setScene(
        loadSceneFromText(run->engine_, text, "test.json", GLOWPLUG_SOURCE_DIR "/scenes"));
    return run;
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return *engine_.scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.frame();
  }

 private:
  SceneRun() : library_(GLOWPLUG_SOURCE_DIR "/scenes"), engine_(registry(), library_.loader()) {}
  static const Registry& registry() { return gameRegistry(); }

  SceneLibrary library_;
  Engine engine_;
};

// Mean colour (0..1 per channel) of a rectangle of the framebuffer bound for reading, in its
// pixels from the bottom left.
inline std::array<double, 3> meanColor(int x, int y, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::array<double, 3> sum{};
  for (size_t i = 0; i < pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) sum[c] += pixels[i + c] / 255.0;
  }
  const double count = static_cast<double>(width) * height;
  for (auto& s : sum) s /= count;
  return sum;
}

inline double luma(const std::array<double, 3>& c) {
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

}  // namespace glowplug::test
