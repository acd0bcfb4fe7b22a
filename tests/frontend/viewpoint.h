// A scene of the repository drawn from a camera the test puts somewhere, judged by the colours of
// the places a player would look at: scene objects are projected into the picture, so a check
// names what it looks at ("the door", "the tyre") rather than a pixel. Pictures go to /tmp for a
// developer to look at.
#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "frontend/scene_math.h"
#include "frontend/scene_renderer.h"
#include "tests/frontend/frontend_fixture.h"
#include "world/snow.h"

namespace glowplug::test {

// A pixel rectangle from the bottom left.
struct PixelBox {
  int x = 0, y = 0, width = 1, height = 1;
};

class Viewpoint {
 public:
  static constexpr int kWidth = 960, kHeight = 540;
  static constexpr float kFieldOfView = 60;

  // `settleFrames`: frames run before the first picture (the day cycle ramps its light).
  // The weather is drawn as the scene starts, so the first frame runs before it is set to clear
  // air: a picture is judged without fog unless its test turns the snow on.
  Viewpoint(const std::string& scene, int hour, int settleFrames = 60) : run_(scene, hour) {
    testWindow();
    renderer_ = std::make_unique<SceneRenderer>();
    target_.resize(kWidth, kHeight, true);
    run_.frames(1);
    setWeather(false);
    run_.frames(std::max(0, settleFrames - 1));
  }

  // The player stands with its feet at `foot`, and the physics steps that follow tell the
  // visibility zones: a room's furnishings are drawn only for a player inside its zone.
  void standAt(Vec3 foot) {
    object("Player").setPosition(foot + Vec3{0, 1, 0});
    run_.frames(3);
  }

  // Snow with its fog, or clear air, where the scene has a weather.
  void setWeather(bool snowing) {
    SceneObject* weather = run_.scene().find("Weather");
    Snow* snow = weather ? weather->component<Snow>() : nullptr;
    if (snow && snow->isSnow != snowing) snow->ChangeWeatherCondition();
  }

  SceneRun& run() { return run_; }
  Scene& scene() { return run_.scene(); }
  void frames(int n) { run_.frames(n); }
  SceneObject& object(const std::string& path) {
    SceneObject* o = run_.scene().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  // Draws the picture from `from` looking at `at`, through the player's camera.
  void look(Vec3 from, Vec3 at) { lookAlong(from, Quat::lookRotation(at - from)); }
  // Draws the picture the player's own camera sees.
  void lookAsThePlayer() {
    const SceneObject& camera = object("Player/Camera");
    lookAlong(camera.position(), camera.rotation());
  }
  void lookAlong(Vec3 from, Quat rotation) {
    from_ = from;
    rotation_ = rotation;
    SceneObject& camera = object("Player/Camera");
    camera.setPosition(from_);
    camera.setRotation(rotation_);
    target_.bind();
    renderer_->draw(run_.scene(), run_.engine(), kWidth, kHeight);
    gl::check("drawing a viewpoint");
  }

  // Where a world point lands in the picture, in pixels from the bottom left.
  Vec2 project(Vec3 world) const {
    const render::Mat4 viewProjection =
        render::perspective(kFieldOfView, static_cast<float>(kWidth) / kHeight, 0.05f, 300) *
        render::viewMatrix(from_, rotation_);
    const Vec3 ndc = render::transformPoint(viewProjection, world);
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (ndc.y * 0.5f + 0.5f) * kHeight};
  }
  // A square of `half` pixels either side of where `world` lands; it must be in the picture.
  PixelBox around(Vec3 world, int half = 2) const {
    const Vec2 at = project(world);
    const PixelBox box{static_cast<int>(at.x) - half, static_cast<int>(at.y) - half, 2 * half + 1,
                       2 * half + 1};
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= kWidth &&
                box.y + box.height <= kHeight)
        << "off the picture: " << at.x << ", " << at.y;
    return box;
  }

  std::array<double, 3> color(const PixelBox& b) const {
    target_.bind();
    return meanColor(b.x, b.y, b.width, b.height);
  }
  double luma(const PixelBox& b) const { return test::luma(color(b)); }
  // Mean colour of a region given in fractions of the picture from the bottom left.
  std::array<double, 3> region(double x0, double y0, double x1, double y1) const {
    const int px = static_cast<int>(x0 * kWidth), py = static_cast<int>(y0 * kHeight);
    return color({px, py, std::max(1, static_cast<int>(x1 * kWidth) - px),
                  std::max(1, static_cast<int>(y1 * kHeight) - py)});
  }
  // Every pixel's luma in a box.
  std::vector<double> lumas(const PixelBox& b) const {
    target_.bind();
    std::vector<unsigned char> pixels(static_cast<size_t>(b.width * b.height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(b.x, b.y, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<double> out;
    for (size_t i = 0; i < pixels.size(); i += 4) {
      out.push_back(test::luma({pixels[i] / 255.0, pixels[i + 1] / 255.0, pixels[i + 2] / 255.0}));
    }
    return out;
  }
  // The spread of brightness inside a box: the 90th minus the 10th percentile of its pixels'
  // luma. Letters on a board spread it; a plain board does not.
  double spread(const PixelBox& b) const {
    std::vector<double> l = lumas(b);
    std::sort(l.begin(), l.end());
    return l[l.size() * 9 / 10] - l[l.size() / 10];
  }
  double brightest(const PixelBox& b) const {
    std::vector<double> l = lumas(b);
    return *std::max_element(l.begin(), l.end());
  }

  void save(const std::string& name) const {
    target_.bind();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = static_cast<size_t>(kWidth) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < kHeight; ++y) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                  flipped.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row));
    }
    const std::string path = "/tmp/" + name + ".png";
    stbi_write_png(path.c_str(), kWidth, kHeight, 4, flipped.data(), static_cast<int>(row));
  }

 private:
  SceneRun run_;
  std::unique_ptr<SceneRenderer> renderer_;
  gl::Framebuffer target_;
  Vec3 from_;
  Quat rotation_;
};

}  // namespace glowplug::test
