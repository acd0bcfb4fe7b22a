// The candle and the bonfire, each its piece (scenes/pieces/candle.json, bonfire.json) loaded on
// its own: the candle lit and blown out at its interaction target, burning down while lit and
// out for good once spent; the bonfire's light flickering at its interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/light.h"
#include "home/bonfire_flicker.h"
#include "home/candle.h"
#include "tests/home/gas_fixture.h"

namespace glowplug {
namespace {

using test::GasScene;

std::unique_ptr<GasScene> candleScene(const GasScene::Overrides& set = {}) {
  auto scene = GasScene::candle(set);
  scene->watchActive("flame", "Wax/Flame");
  return scene;
}

// With the defaults a candle has 40 s of lit time (100 down to 20 at 2 a second), however it is
// split; it then goes out, stays at a fifth of its height and ignores the player.
TEST(Candle, BurnsFortySecondsOfLitTimeInAllThenStaysOut) {
  auto scene = candleScene();
  Candle& candle = scene->component<Candle>("Wax");
  EXPECT_FALSE(candle.enabled());

  scene->interact("");
  EXPECT_EQ(scene->takeLog(), "0:CandleLight@Candle 0:flame+");
  EXPECT_TRUE(candle.isOn);
  EXPECT_TRUE(candle.enabled());
  scene->untilFrame(500);  // 10 s
  scene->interact("");
  EXPECT_EQ(scene->takeLog(), "500:CandleBlow@Candle 500:flame-");
  EXPECT_FALSE(candle.enabled());
  EXPECT_NEAR(candle.Condition, 80, 0.01);
  EXPECT_NEAR(scene->at("Wax").localScale().y, 0.8, 1e-4);
  EXPECT_EQ(scene->at("Wax").localScale().x, 1);

  scene->untilFrame(1000);
  EXPECT_NEAR(candle.Condition, 80, 0.01) << "a candle blown out does not burn";
  scene->interact("");
  scene->untilFrame(2490);  // 39.8 s of lit time
  EXPECT_EQ(scene->takeLog(), "1000:CandleLight@Candle 1000:flame+");
  scene->untilFrame(2510);
  EXPECT_EQ(scene->takeLog().substr(0, 3), "250") << "out just after 40 s of lit time";
  EXPECT_TRUE(candle.isConsumpted);
  EXPECT_FALSE(candle.isOn) << "spent, it is no longer lit";
  EXPECT_FALSE(candle.enabled());
  EXPECT_NEAR(scene->at("Wax").localScale().y, 0.2, 0.001);

  scene->interact("");
  scene->frames(100);
  EXPECT_EQ(scene->takeLog(), "") << "a spent candle can no longer be lit";
  EXPECT_FALSE(candle.isOn);
}

// Lit with 21 percent left it burns about half a second (one percent at two a second), then
// goes out for good.
TEST(Candle, LitAlmostSpentItBurnsAboutHalfASecond) {
  auto scene = candleScene({{"Wax#Candle.Condition", 21}});
  scene->interact("");
  scene->frames(100);
  const std::string log = scene->takeLog();
  const std::string out = log.substr(log.rfind(' ') + 1);
  ASSERT_EQ(log.rfind("0:CandleLight@Candle 0:flame+ ", 0), 0u) << log;
  const int outAt = std::stoi(out.substr(0, out.find(':')));
  EXPECT_EQ(out.substr(out.find(':')), ":flame-");
  EXPECT_GE(outAt, 25);
  EXPECT_LE(outAt, 27);
  scene->interact("");
  EXPECT_EQ(scene->takeLog(), "");
}

// An unlit candle left enabled would burn down unseen: the scene is told once.
TEST(Candle, StartingEnabledButUnlitIsReported) {
  auto scene = candleScene({{"Wax#Candle.enabled", true}});
  const auto& lines = scene->engine.logLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.rfind("Candle/Wax#Candle: starts enabled but not lit", 0) == 0;
                          }),
            1);
  auto lit = candleScene({{"Wax#Candle.enabled", true}, {"Wax#Candle.isOn", true}});
  EXPECT_TRUE(lit->engine.logLines().empty()) << "a candle lit by the scene burns as it should";
}

// The intensity drawn at each change, "frame:intensity", for a few frames.
std::string flickerLog(GasScene& scene, int frames) {
  Light& light = scene.component<Light>("Light");
  std::string out;
  float last = light.intensity;
  for (int i = 0; i < frames; ++i) {
    scene.frames(1);
    if (light.intensity == last) continue;
    last = light.intensity;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2f", scene.frame(), static_cast<double>(last));
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}

// Every 0.05 s, counted at 0.02 s a frame, the light takes the next draw between the bounds:
// the timer passes 0.05 on every third frame.
TEST(BonfireFlicker, TakesANewDrawnIntensityEachTimeTheIntervalHasPassed) {
  auto scene = GasScene::bonfire({{"#BonfireFlicker.TimerDuration", 0.05}});
  for (double draw : {1.3, 1.9, 5.0}) scene->engine.random().queue(draw);
  EXPECT_EQ(flickerLog(*scene, 9), "2:1.30 5:1.90 8:2.00");
  EXPECT_FLOAT_EQ(scene->component<BonfireFlicker>("").LightIntensity, 2);
}

// The piece's 0.1 s at 60 frames a second: six frames reach the interval exactly, and the light
// changes on each sixth frame for as long as the scene runs.
TEST(BonfireFlicker, FlickersAtSixtyFramesASecond) {
  auto scene = GasScene::bonfire();
  scene->engine.targetFrameRate = 60;
  for (double draw : {1.3, 1.9, 1.5, 1.7}) scene->engine.random().queue(draw);
  EXPECT_EQ(flickerLog(*scene, 24), "5:1.30 11:1.90 17:1.50 23:1.70");
}

TEST(BonfireFlicker, DrawsStayWithinTheBounds) {
  auto scene = GasScene::bonfire();
  Light& light = scene->component<Light>("Light");
  std::set<float> seen;
  for (int i = 0; i < 300; ++i) {
    scene->frames(1);
    seen.insert(light.intensity);
    EXPECT_GE(light.intensity, 1.2f);
    EXPECT_LE(light.intensity, 2.0f);
  }
  EXPECT_GT(seen.size(), 20u) << "the light flickers";
}

TEST(BonfireFlicker, WithNoIntervalTheLightNeverChanges) {
  auto scene = GasScene::bonfire({{"#BonfireFlicker.TimerDuration", 0}});
  EXPECT_EQ(flickerLog(*scene, 200), "");
  EXPECT_FLOAT_EQ(scene->component<Light>("Light").intensity, 1.6f);
}

}  // namespace
}  // namespace glowplug
