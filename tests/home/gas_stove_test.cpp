// The flat's stove, operated through the interaction targets of scenes/pieces/flat_gas.json
// placed in the flat: the main valve with its own lockout, the five burner knobs sharing one, the
// flames that burn only with the gas on and the hob light over burners 1 to 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math.h"
#include "home/gas_stove.h"
#include "tests/home/gas_fixture.h"

namespace glowplug {
namespace {

using test::GasScene;

std::unique_ptr<GasScene> stoveScene() {
  auto flat = GasScene::flat();
  for (int i = 1; i <= 5; ++i) {
    flat->watchActive("flame" + std::to_string(i), "Kitchen/Stove/Flame" + std::to_string(i));
  }
  flat->watchActive("light", "Kitchen/Stove/HobLight");
  return flat;
}

// "main" or "k1" to "k5", the interaction target pressed.
std::string targetOf(const std::string& action) {
  if (action == "main") return "Kitchen/MainValve";
  return "Kitchen/Stove/Knob" + action.substr(1);
}

std::string shorten(std::string log) {
  const std::string click = "FlatStoveClick@Kitchen/Stove";
  for (size_t at = log.find(click); at != std::string::npos; at = log.find(click, at)) {
    log.replace(at, click.size(), "click");
  }
  return log;
}

struct Step {
  int frame;
  const char* action;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
  const char* expected;
};

// Presses at the given frames (50 a second) and what the player hears and sees. The gas is shut
// and every knob off at load.
TEST(GasStove, FlamesBurnOnlyWithTheGasOnAndTheHobLightFollowsBurnersOneToFour) {
  const std::vector<Scenario> scenarios = {
      {"burners 1 and 5 on with the valve shut, the valve opened, burner 1 off",
       {{0, "k1"}, {60, "k5"}, {120, "main"}, {180, "k1"}},
       "0:click 60:click 120:click 120:flame1+ 120:flame5+ 120:light+ 180:click 180:flame1- "
       "180:light-"},
      {"the knobs share one lockout; the main valve has its own",
       {{0, "main"}, {10, "k1"}, {30, "k2"}, {40, "main"}, {70, "k2"}},
       "0:click 10:click 10:flame1+ 10:light+ 70:click 70:flame2+"},
      {"closing the valve puts out every flame and the light; opening restores them",
       {{0, "main"}, {60, "k2"}, {120, "k5"}, {180, "main"}, {240, "k3"}, {300, "main"}},
       "0:click 60:click 60:flame2+ 60:light+ 120:click 120:flame5+ 180:click 180:flame2- "
       "180:flame5- 180:light- 240:click 300:click 300:flame2+ 300:flame3+ 300:flame5+ "
       "300:light+"},
      {"burner 5 alone never lights the hob light; the light stays while any hob burner burns",
       {{0, "main"}, {60, "k5"}, {120, "k4"}, {180, "k3"}, {240, "k4"}, {300, "k3"}},
       "0:click 60:click 60:flame5+ 120:click 120:flame4+ 120:light+ 180:click 180:flame3+ "
       "240:click 240:flame4- 300:click 300:flame3- 300:light-"},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    auto flat = stoveScene();
    for (const Step& step : s.steps) {
      flat->untilFrame(step.frame);
      flat->interact(targetOf(step.action));
    }
    flat->untilFrame(400);
    EXPECT_EQ(shorten(flat->takeLog()), s.expected);
  }
}

bool sameTurn(Quat a, Quat b) {
  return Quat::angle(a, b) < 0.01f;
}

// Each burner knob turns 80 degrees about its own X (on is positive) and back; the main valve a
// quarter turn about its own Z. The fifth knob is the stove component's own object.
TEST(GasStove, KnobsAndTheMainValveTurnAndComeBack) {
  struct Part {
    const char* action;
    Vec3 onTurn;
    bool GasStove::*flag;
  };
  const std::vector<Part> parts = {
      {"k1", {80, 0, 0}, &GasStove::Gas1}, {"k2", {80, 0, 0}, &GasStove::Gas2},
      {"k3", {80, 0, 0}, &GasStove::Gas3}, {"k4", {80, 0, 0}, &GasStove::Gas4},
      {"k5", {80, 0, 0}, &GasStove::Gas5}, {"main", {0, 0, 90}, &GasStove::isOn},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.action);
    auto flat = stoveScene();
    GasStove& stove = flat->component<GasStove>("Kitchen/Stove/Knob5");
    SceneObject& handle = flat->at(targetOf(part.action));
    const Quat start = handle.localRotation();

    flat->interact(targetOf(part.action));
    EXPECT_TRUE(stove.*part.flag);
    EXPECT_TRUE(sameTurn(handle.localRotation(), start * Quat::euler(part.onTurn)));
    flat->frames(51);
    flat->interact(targetOf(part.action));
    EXPECT_FALSE(stove.*part.flag);
    EXPECT_TRUE(sameTurn(handle.localRotation(), start));
  }
}

}  // namespace
}  // namespace glowplug
