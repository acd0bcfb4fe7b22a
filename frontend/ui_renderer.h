// Draws the UI canvas over the world: images, text labels fitted to their rects, buttons and
// sliders with their fill; touch areas stay invisible. Widgets are drawn in scene order, the
// last on top, exactly as hit-testing sees them.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"

namespace glowplug {

class Scene;

class UiRenderer {
 public:
  // Needs a current OpenGL 3.3 core context. Throws gl::FrontendError when the font cannot be
  // read.
  explicit UiRenderer(const std::string& fontFile);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Draws onto the framebuffer bound now (width × height pixels, viewport set), which shows the
  // whole canvas of `canvasSize` (1920 × 1080, origin bottom left) scaled to fit.
  void draw(const Scene& scene, Vec2 canvasSize, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
