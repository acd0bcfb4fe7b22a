// The offscreen window gives a working OpenGL core context: what is drawn can be read back.
#include "tests/frontend/frontend_fixture.h"

namespace glowplug::test {
namespace {

TEST(Window, OffscreenContextDrawsAndReadsBack) {
  Window& window = testWindow();
  EXPECT_EQ(window.width(), 1920);
  EXPECT_EQ(window.height(), 1080);
  gl::Framebuffer target;
  target.resize(64, 32, true);
  target.bind();
  glClearColor(0.2f, 0.4f, 0.8f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto c = meanColor(0, 0, 64, 32);
  EXPECT_NEAR(c[0], 0.2, 0.01);
  EXPECT_NEAR(c[1], 0.4, 0.01);
  EXPECT_NEAR(c[2], 0.8, 0.01);
  gl::check("reading back");
}

}  // namespace
}  // namespace glowplug::test
