// What the UI renderer's tests share: one renderer for the test's process, a framebuffer the UI
// is drawn into, the mean colour of a canvas rectangle in it, and a PNG of it to look at.
#pragma once

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/ui_element.h"
#include "frontend/ui_renderer.h"
#include "tests/frontend/frontend_fixture.h"

namespace glowplug::test {

inline constexpr Vec2 kCanvas{1920, 1080};

inline UiRenderer& uiRenderer() {
  testWindow();  // the renderer needs the window's context
  static UiRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return renderer;
}

// A framebuffer the UI canvas is drawn into, scaled to fit and centred like on a phone.
class UiPicture {
 public:
  explicit UiPicture(int width = 960, int height = 540) {
    uiRenderer();
    target_.resize(width, height, false);
  }

  // Clears to `background` (what the world would be) and draws the scene's UI over it.
  void draw(const Scene& scene, Color background = {0, 0, 0, 1}) {
    target_.bind();
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    uiRenderer().draw(scene, kCanvas, target_.width(), target_.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.id());
  }

  double scale() const {
    return std::min(target_.width() / kCanvas.x, target_.height() / kCanvas.y);
  }

  // Mean colour of a rectangle given in canvas pixels.
  std::array<double, 3> mean(Rect r) const {
    const double s = scale();
    const double left = (target_.width() - kCanvas.x * s) / 2;
    const double bottom = (target_.height() - kCanvas.y * s) / 2;
    const int x0 = static_cast<int>(std::lround(left + r.x * s));
    const int y0 = static_cast<int>(std::lround(bottom + r.y * s));
    const int x1 = static_cast<int>(std::lround(left + (r.x + r.width) * s));
    const int y1 = static_cast<int>(std::lround(bottom + (r.y + r.height) * s));
    return meanColor(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
  }

  // Mean colour of a rectangle in the framebuffer's own pixels.
  std::array<double, 3> meanPixels(int x, int y, int width, int height) const {
    return meanColor(x, y, width, height);
  }

  void savePng(const std::string& file) const {
    const int w = target_.width(), h = target_.height();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a PNG's at the top.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
      std::copy_n(
          pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
          flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)));
    }
    stbi_write_png(file.c_str(), w, h, 4, flipped.data(), static_cast<int>(row));
  }

 private:
  gl::Framebuffer target_;
};

// A scene of UI widgets: `objects` (JSON objects, comma-separated) under one canvas object.
inline std::unique_ptr<SceneRun> uiScene(const std::string& objects) {
  auto run =
      SceneRun::fromText(R"({"objects": [{"name": "Canvas", "children": [)" + objects + "]}]}");
  run->frames(1);
  return run;
}

// How far two colours are apart: the largest difference of a channel.
inline double colourDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  double d = 0;
  for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
  return d;
}

// How far a colour is from grey: its largest channel minus its smallest.
inline double saturation(const std::array<double, 3>& c) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

}  // namespace glowplug::test
