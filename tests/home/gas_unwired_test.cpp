// The four flame components with none of their references set: the scene's start says once what
// each is missing (the heater's knob sound, looked up on its own object, when it starts), and
// every operation and delayed call still runs without touching what is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "home/bonfire_flicker.h"
#include "home/candle.h"
#include "home/gas_heater.h"
#include "home/gas_stove.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

TEST(GasUnwired, SaysWhatIsMissingAndKeepsRunning) {
  Engine engine(test::gameRegistry(), nullptr);
  // A frame lasts 0.02 s, so each run of 60 frames below covers 1.2 s, enough to outlast a
  // one-second lockout.
  engine.targetFrameRate = 50;
  const char* text = R"({"objects": [
    {"name": "Heater", "components": [{"type": "GasHeater", "GasNum": 1}]},
    {"name": "Stove", "components": [{"type": "GasStove"}]},
    {"name": "Candle", "components": [{"type": "Candle", "enabled": false, "Condition": 21}]},
    {"name": "Fire", "components": [{"type": "BonfireFlicker", "TimerDuration": 0.05,
                                     "MinIntensity": 1, "MaxIntensity": 2}]}]})";
  auto loaded = loadSceneFromText(engine, text, "unwired.json", GLOWPLUG_SOURCE_DIR "/scenes");
  Scene& scene = *loaded;
  // Taken while the test still owns the scene. Moving the pointer into the engine leaves the scene
  // object where it is, so these references stay valid.
  auto& heater = *scene.find("Heater")->component<GasHeater>();
  auto& stove = *scene.find("Stove")->component<GasStove>();
  auto& candle = *scene.find("Candle")->component<Candle>();
  auto& fire = *scene.find("Fire")->component<BonfireFlicker>();
  engine.setScene(std::move(loaded));
  engine.frame();

  // A reference to the engine's own log, so later counts include lines added after this point.
  const auto& lines = engine.logLines();
  const auto logged = [&](const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  EXPECT_EQ(logged("Heater#GasHeater: handleAudio (an AudioSource on the knob's own object) is "
                   "not set; the knob turns silently"),
            1);
  EXPECT_EQ(logged("Heater#GasHeater: fireObject is not set; that part does not show"), 1);
  EXPECT_EQ(logged("Heater#GasHeater: maxPower is not set; that sound is silent"), 1);
  EXPECT_EQ(logged("Stove#GasStove: StoveLight is not set; that flame or light never shows"), 1);
  EXPECT_EQ(logged("Stove#GasStove: MainValve is not set; that handle does not move"), 1);
  EXPECT_EQ(logged("Stove#GasStove: valve is not set; the stove's clicks are silent"), 1);
  EXPECT_EQ(logged("Candle#Candle: fire is not set; the flame never shows"), 1);
  EXPECT_EQ(logged("Fire#BonfireFlicker: BonfireLight is not set; the fire does not flicker"), 1);
  // Copied as a number because the log can still grow; the check at the end compares against it.
  const size_t linesAtStart = lines.size();
  EXPECT_EQ(linesAtStart, 10u + 13u + 4u + 1u) << "one line for each missing reference, no more";

  // Valve and knob have separate lockouts, so both calls count in the same frame and GasNum goes
  // from 1 to 2. The stove's main valve and knobs are separate in the same way.
  heater.TunrOn();
  heater.TurnUp();
  stove.TurnOn();
  stove.GasPointOne();
  for (int i = 0; i < 60; ++i) engine.frame();
  stove.GasPointFive();
  // Lowers GasNum from 2 to 1. Were the next call accepted as well, it would reach 0 and the check
  // for 1 below would fail.
  heater.TurnDown();
  heater.TurnDown();  // refused: the knob is held for a second
  candle.OnOff();
  for (int i = 0; i < 60; ++i) engine.frame();
  // The second valve operation, 120 frames after the first, shuts the gas again.
  heater.TunrOn();
  for (int i = 0; i < 60; ++i) engine.frame();

  EXPECT_FALSE(heater.isOn);
  EXPECT_EQ(heater.GasNum, 1);
  // True means the lockout is over and the next operation will be accepted.
  EXPECT_TRUE(heater.isProtected && heater.isProtected2);
  EXPECT_TRUE(stove.isOn && stove.Gas1 && stove.Gas5);
  EXPECT_TRUE(candle.isConsumpted);
  // The intensity keeps to the MinIntensity of 1 even with no light to apply it to.
  EXPECT_GE(fire.LightIntensity, 1);
  EXPECT_EQ(lines.size(), linesAtStart) << "nothing more is said while it runs";
}

}  // namespace
}  // namespace glowplug
