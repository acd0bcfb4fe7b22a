// Text painted on a face (FaceText), drawn by the scene renderer: letters that show on the board
// they are painted on, from the front only, lit like the board or shining while their glow
// material glows.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render.h"
#include "frontend/scene_renderer.h"
#include "tests/frontend/frontend_fixture.h"

namespace glowplug::test {
namespace {

constexpr int kWidth = 480, kHeight = 270;

// A board 3 m ahead of a camera at the origin, with "HELLO" painted on its near face.
// `textRotation` turns the text's object (0: facing the camera), `glow` is the text's glow
// material's starting keyword, or none without a glow material.
std::unique_ptr<SceneRun> board(int textRotation, const char* glow, float ambient) {
  const std::string glowField = glow ? R"(, "glow": "Neon")" : "";
  const std::string neon = std::string(R"({"name": "Neon", "color": [1, 1, 1, 1], "emission": )") +
                           (glow ? glow : "false") + "}";
  return SceneRun::fromText(
      std::string(R"({"render": {"ambientIntensity": )") + std::to_string(ambient) +
      R"(}, "assets": {"materials": [)" + neon +
      R"(]}, "objects": [
        {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 40}]},
        {"name": "Board", "position": [0, 1.5, 3], "shape": {"kind": "box", "size": [3, 1, 0.1], "color": [0.5, 0.5, 0.5]}},
        {"name": "Sign", "position": [0, 1.5, 2.94], "rotation": [0, )" +
      std::to_string(textRotation) +
      R"(, 0], "components": [{"type": "FaceText", "text": "HELLO", "size": 0.6, "color": [1, 1, 1])" +
      glowField + "}]}]}");
}

struct Drawn {
  double spread = 0;  // 90th minus 10th percentile of the letters' region's luma
  double brightest = 0;
};

Drawn draw(SceneRun& run) {
  testWindow();
  SceneRenderer renderer;
  gl::Framebuffer target;
  target.resize(kWidth, kHeight, true);
  run.frames(1);
  target.bind();
  renderer.draw(run.scene(), run.engine(), kWidth, kHeight);
  // The letters' block, about 2 m by 0.45 m at 3 m: the middle of the picture.
  const int w = kWidth * 2 / 5, h = kHeight / 8;
  std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels((kWidth - w) / 2, (kHeight - h) / 2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<double> l;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    l.push_back(luma({pixels[i] / 255.0, pixels[i + 1] / 255.0, pixels[i + 2] / 255.0}));
  }
  std::sort(l.begin(), l.end());
  return {l[l.size() * 9 / 10] - l[l.size() / 10], l.back()};
}

TEST(FaceText, LettersShowOnTheirFaceFromTheFrontOnly) {
  auto front = board(0, nullptr, 1);
  const Drawn seen = draw(*front);
  EXPECT_GT(seen.spread, 0.2) << "no letters on the board";
  auto behind = board(180, nullptr, 1);  // the letters face away from the camera
  EXPECT_LT(draw(*behind).spread, 0.03);
}

TEST(FaceText, LettersShineWhileTheirGlowMaterialGlows) {
  // A dark place: the letters are as dark as the board unless their material glows.
  auto unlit = board(0, "false", 0.05f);
  auto lit = board(0, "true", 0.05f);
  const Drawn dark = draw(*unlit);
  const Drawn shining = draw(*lit);
  EXPECT_LT(dark.brightest, 0.2);
  EXPECT_GT(shining.brightest, 0.9);
  EXPECT_GT(shining.spread, 0.5);
}

}  // namespace
}  // namespace glowplug::test
