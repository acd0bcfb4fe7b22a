// The on-screen pedals' spring: a slider with a PedalReturn on its object goes back to 0 in the
// frame its finger lifts, whether a player's finger or a script's `slider PATH up` lifts it; a
// slider without one stays where the finger left it.
#include <gtest/gtest.h>

#include <string>

#include "car/pedal_return.h"
#include "engine/ui_slider.h"
#include "game/game_types.h"
#include "tests/car/panel_scene.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

// Two pedals, with the spring before and after the slider on the object, and a plain slider.
constexpr const char* kPedals = R"({
  "objects": [
    {"name": "Throttle", "components": [
       {"type": "Slider", "rect": [800, 0, 100, 200]}, {"type": "PedalReturn"}]},
    {"name": "Brake", "components": [
       {"type": "PedalReturn"}, {"type": "Slider", "rect": [600, 0, 100, 200]}]},
    {"name": "Volume", "components": [{"type": "Slider", "rect": [200, 0, 100, 20]}]}
  ]
})";

struct PedalRow {
  const char* path;
  bool springs;  // has a PedalReturn
};

class PedalReturnFinger : public ::testing::TestWithParam<PedalRow> {};

TEST_P(PedalReturnFinger, LiftingTheFingerReturnsTheSliderInThatFrame) {
  const PedalRow& row = GetParam();
  test::PanelScene scene(kPedals);
  EXPECT_TRUE(scene.engine.logLines().empty());
  Engine& engine = scene.engine;
  Slider& slider = scene.component<Slider>(row.path);
  if (row.springs) {
    EXPECT_EQ(scene.component<PedalReturn>(row.path).slider, &slider);
  }

  const Vec2 down = slider.screenPointFor(0.7f);
  engine.queueInput([&] { engine.pointerDown(3, down, nullptr); });  // through the hit test
  scene.frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0.7f) << "the finger moves it where it lands";
  EXPECT_TRUE(slider.held());

  const Vec2 moved = slider.screenPointFor(0.9f);
  engine.queueInput([&] { engine.pointerMove(3, moved); });
  scene.frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0.9f) << "and it follows the finger while held";
  scene.frames(5);
  EXPECT_FLOAT_EQ(slider.value(), 0.9f) << "a held pedal stays pressed";

  engine.queueInput([&] { engine.pointerUp(3, moved); });
  scene.frames(1);
  EXPECT_FALSE(slider.held());
  EXPECT_FLOAT_EQ(slider.value(), row.springs ? 0.0f : 0.9f);
  scene.frames(5);
  EXPECT_FLOAT_EQ(slider.value(), row.springs ? 0.0f : 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Sliders, PedalReturnFinger,
                         ::testing::Values(PedalRow{"Throttle", true}, PedalRow{"Brake", true},
                                           PedalRow{"Volume", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.path); });

TEST(PedalReturnWithoutSlider, SaysSoAndIgnoresTheFinger) {
  test::PanelScene scene(R"({"objects": [
    {"name": "Pad", "components": [{"type": "PedalReturn"}, {"type": "Button",
     "rect": [0, 0, 100, 100]}]}]})");
  ASSERT_EQ(scene.engine.logLines().size(), 1u);
  EXPECT_EQ(scene.engine.logLines()[0],
            "Pad#PedalReturn: no Slider on this object; there is no pedal to spring back");
  Engine& engine = scene.engine;
  engine.queueInput([&] {
    engine.pointerDown(1, {50, 50}, nullptr);
    engine.pointerUp(1, {50, 50});
  });
  scene.frames(2);
  EXPECT_EQ(scene.engine.logLines().size(), 1u);
}

// The same pedals under a script: `slider PATH up` lifts the script's finger, and the spring
// hears it as it hears a player's. A finger moved and lifted in one frame lifts at that frame's
// end, after the slider followed it; the pedal is back at 0 by the next frame.
TEST(PedalReturnScript, TheSliderCommandsLiftReturnsThePedal) {
  Registry registry;
  registerAllTypes(registry);
  test::TempDataDir data("glowplug_pedals");
  data.write("build.json", R"({"scenes": [{"name": "Pedals", "file": "pedals.json"}]})");
  data.write("pedals.json", kPedals);
  data.write("test.script",
             "at 0.1 slider Throttle 0.8\n"
             "at 0.1 slider Volume 0.8\n"
             "at 0.2 print Throttle#Slider.value\n"
             "at 0.3 slider Throttle up\n"
             "at 0.3 slider Volume up\n"
             "at 0.3 print Throttle#Slider.value\n"
             "at 0.3 print Volume#Slider.value\n"
             "at 0.5 slider Brake 0.6\n"
             "at 0.5 slider Brake up\n"
             "at 0.55 print Brake#Slider.value\n");
  const test::RunResult r =
      test::runInProcess({"run", "--data", data.path().string(), "--script",
                          (data.path() / "test.script").string(), "--hour", "12"},
                         registry);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.200 Throttle#Slider.value = 0.8\n"
            "0.300 Throttle#Slider.value = 0.0\n"
            "0.300 Volume#Slider.value = 0.8\n"
            "0.550 Brake#Slider.value = 0.0\n");
}

}  // namespace
}  // namespace glowplug
