// The sky piece in the countryside itself, and clocks that the scene data wired only in part or
// gave a day that is not positive: one message each, and the rest keeps working.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/game_scene.h"
#include "tests/world/countryside_sky_fixture.h"

namespace glowplug::test {
namespace {

// The countryside as it stands, with the sky in place of a plain sun.
TEST(CountrysideSky, RunsTheCountrysidesDay) {
  GameScene countryside("Countryside");
  Engine& engine = countryside.engine();
  Scene& scene = countryside.scene();
  SceneObject* sun = scene.find("Sky/Sun");
  ASSERT_NE(sun, nullptr);
  auto* clock = sun->component<DayNightCycle>();
  ASSERT_NE(clock, nullptr);
  for (const std::string& line : engine.logLines()) {
    EXPECT_EQ(line.find("DayNightCycle"), std::string::npos) << line;
  }
  // The location starts on a morning: at the first step the clock's lamps are dark, the
  // sparrows sing and the daylight stays full; the porch lamp is not the clock's, it stays on
  // its own switch (off until the player turns it on).
  EXPECT_NEAR(clock->realTime, 8.5f, 0.01f);
  EXPECT_FALSE(scene.find("Sky/Lamps/YardLantern/Lamp")->activeSelf());
  EXPECT_TRUE(scene.find("Sky/Birds/Sparrow1")->activeSelf());
  EXPECT_FALSE(scene.find("PorchLamp/Bulb")->activeSelf());
  EXPECT_EQ(scene.renderSettings.ambientIntensity, 1.0f);
  // The evening comes round as the scene's clock runs: at 19:12 the lamps are lit and the
  // light is falling.
  clock->TimeCycle = 0.8f;
  engine.frame();
  EXPECT_TRUE(scene.find("Sky/Lamps/YardLantern/Lamp")->activeSelf());
  EXPECT_LT(scene.renderSettings.ambientIntensity, 1.0f);
}

TEST(CountrysideSky, AHalfWiredClockSaysWhatIsMissingOnceAndKeepsRunning) {
  Engine engine{gameRegistry(), nullptr};
  engine.targetFrameRate = 50;
  engine.setScene(loadSceneFromText(engine, R"({"objects": [
      {"name": "Sun", "components": [{"type": "DayNightCycle", "MultiplierSunIntensivity": 0.04,
        "lights": ["Lamp"], "sparrows": ["Sparrow"]}]},
      {"name": "Lamp", "active": false}, {"name": "Sparrow"}]})",
                                    "half_wired.json", dataDir()));
  for (int i = 0; i < 50; ++i) engine.frame();
  std::vector<std::string> expected;
  for (const char* field :
       {"sun", "h_Pointer", "m_Pointer", "h_PointerCottage", "m_PointerCottage", "C_crow",
        "windowsLight", "ChurchBells", "BellStrike6", "BellStrike9", "BellStrike12"}) {
    expected.push_back(std::string("Sun#DayNightCycle: ") + field +
                       " is not set; its part of the day-night cycle is skipped");
  }
  EXPECT_EQ(engine.logLines(), expected);
  Scene& scene = *engine.scene();
  auto* clock = scene.find("Sun")->component<DayNightCycle>();
  EXPECT_NEAR(clock->realTime, 19.2f + 51 * 24 * kStep / 360.0f, 1e-3f);
  EXPECT_TRUE(scene.find("Lamp")->activeSelf());
  EXPECT_FALSE(scene.find("Sparrow")->activeSelf());
  // Without a sun the ambient follows the level alone.
  EXPECT_NEAR(scene.renderSettings.ambientIntensity, 1 - 51 * kStep * 0.04f, 1e-5f);
}

TEST(CountrysideSky, ADayThatIsNotPositiveHoldsTheClockAndSaysSo) {
  struct Case {
    const char* value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"0",
       "Sky/Sun#DayNightCycle: dayInSeconds is 0.000000, must be positive; the clock "
       "stands still"},
      {"-360",
       "Sky/Sun#DayNightCycle: dayInSeconds is -360.000000, must be positive; the clock "
       "stands still"},
  };
  for (const Case& k : cases) {
    Countryside c(withLamps(std::string(R"("Sun#DayNightCycle.dayInSeconds": )") + k.value + ","));
    c.frames(100);
    EXPECT_EQ(c.engine.logLines(), std::vector<std::string>{k.message}) << k.value;
    EXPECT_EQ(c.clock->TimeCycle, 0.8f) << k.value;
    EXPECT_EQ(c.clock->realTime, 0.8f * 24) << k.value;
    // Everything else goes on at 19:12.
    EXPECT_NEAR(c.render().ambientIntensity, 1 - 101 * kStep * 0.04f, 1e-5f) << k.value;
    EXPECT_TRUE(c.active("PorchLamp/Bulb")) << k.value;
  }
}

}  // namespace
}  // namespace glowplug::test
