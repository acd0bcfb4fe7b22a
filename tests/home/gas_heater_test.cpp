// The flat's wall heater, operated through the interaction targets of scenes/pieces/flat_gas.json
// placed in the flat: the gas valve and the power knob with their own one-second lockouts, the
// ignition, the low and high loops, and the loops that start again when the heater is shown
// again after being hidden.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/math.h"
#include "home/gas_heater.h"
#include "tests/home/gas_fixture.h"

namespace glowplug {
namespace {

using test::GasScene;

constexpr const char* kKnob = "LivingRoom/Heater/Knob";
constexpr const char* kValve = "LivingRoom/Heater/GasValve";

std::unique_ptr<GasScene> heaterScene(const GasScene::Overrides& set = {}) {
  auto flat = GasScene::flat(set);
  flat->watchActive("flame", "LivingRoom/Heater/Flame");
  flat->watchPlaying("low", "LivingRoom/Heater/LowFlame");
  flat->watchPlaying("high", "LivingRoom/Heater/HighFlame");
  return flat;
}

// The log's names for the heater's one-shots.
std::string shorten(std::string log) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"FlatGasValve@LivingRoom/Heater/GasValve", "valve"},
      {"FlatGasKnob@LivingRoom/Heater/Knob", "knob"},
      {"FlatGasIgnition@LivingRoom/Heater/Igniter", "ignition"}};
  for (const auto& [from, to] : names) {
    for (size_t at = log.find(from); at != std::string::npos; at = log.find(from, at)) {
      log.replace(at, from.size(), to);
    }
  }
  return log;
}

struct Step {
  int frame;
  const char* action;  // "valve", "up" or "down"
};

struct Scenario {
  const char* name;
  GasScene::Overrides set;
  std::vector<Step> steps;
  int until;
  const char* expected;
};

void act(GasScene& flat, const std::string& action) {
  if (action == "valve") {
    flat.interact(kValve);
  } else if (action == "up") {
    flat.turnUp(kKnob);
  } else if (action == "down") {
    flat.turnDown(kKnob);
  } else {
    ADD_FAILURE() << "no action " << action;
  }
}

// Presses at the given frames (50 a second) and what the player hears and sees.
TEST(GasHeater, TheFlameAndItsLoopsFollowTheValveAndTheKnob) {
  const std::vector<Scenario> scenarios = {
      {"knob at off, valve opened: only the click; the knob then ignites, low loop 2 s later",
       {},
       {{0, "valve"}, {60, "up"}},
       300,
       "0:valve 60:knob 60:ignition 60:flame+ 160:low+"},
      {"valve opened and closed within a second: the second turn does nothing",
       {{"LivingRoom/Heater/Knob#GasHeater.GasNum", 1}},
       {{0, "valve"}, {30, "valve"}, {60, "valve"}},
       300,
       "0:valve 0:ignition 0:flame+ 60:valve 60:flame-"},
      {"knob turned up twice quickly: the second turn within a second does nothing",
       {},
       {{0, "valve"}, {60, "up"}, {80, "up"}, {115, "up"}},
       300,
       "0:valve 60:knob 60:ignition 60:flame+ 115:knob 115:high+"},
      {"at high with the gas on, down: the high loop gives way to the low at once",
       {{"LivingRoom/Heater/Knob#GasHeater.GasNum", 2}},
       {{0, "valve"}, {100, "down"}, {160, "down"}},
       300,
       "0:valve 0:ignition 0:flame+ 50:high+ 100:knob 100:low+ 100:high- 160:knob 160:flame- "
       "160:low-"},
      {"closing the valve puts the flame out and stops the loop",
       {{"LivingRoom/Heater/Knob#GasHeater.GasNum", 1}},
       {{0, "valve"}, {200, "valve"}},
       300,
       "0:valve 0:ignition 0:flame+ 100:low+ 200:valve 200:flame- 200:low-"},
      {"knob turned with the gas off clicks only; opening at high ignites with the high loop",
       {},
       {{0, "up"}, {60, "up"}, {120, "up"}, {180, "valve"}},
       300,
       "0:knob 60:knob 180:valve 180:ignition 180:flame+ 230:high+"},
      {"down at off moves nothing but still holds the knob for a second",
       {},
       {{0, "down"}, {20, "up"}, {60, "up"}},
       120,
       "60:knob"},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    auto flat = heaterScene(s.set);
    for (const Step& step : s.steps) {
      flat->untilFrame(step.frame);
      act(*flat, step.action);
    }
    flat->untilFrame(s.until);
    EXPECT_EQ(shorten(flat->takeLog()), s.expected);
  }
}

bool sameTurn(Quat a, Quat b) {
  return Quat::angle(a, b) < 0.01f;
}

// The knob turns 35 degrees a position about its own Z (up is negative) and stops at both ends;
// the valve a quarter turn about its own Y (opening is negative).
TEST(GasHeater, KnobAndValveTurnByTheirAnglesAndStopAtTheEnds) {
  auto flat = heaterScene();
  GasHeater& heater = flat->component<GasHeater>(kKnob);
  const Quat knob0 = flat->at(kKnob).localRotation();
  const Quat valve0 = flat->at(kValve).localRotation();
  const auto knobAt = [&](float degrees) { return knob0 * Quat::euler({0, 0, degrees}); };

  const std::vector<std::pair<const char*, float>> turns = {
      {"up", -35}, {"up", -70}, {"up", -70}, {"down", -35}, {"down", 0}, {"down", 0}};
  for (const auto& [action, expected] : turns) {
    act(*flat, action);
    EXPECT_TRUE(sameTurn(flat->at(kKnob).localRotation(), knobAt(expected)))
        << action << " to " << expected;
    flat->frames(51);
  }
  EXPECT_EQ(heater.GasNum, 0);

  act(*flat, "valve");
  EXPECT_TRUE(heater.isOn);
  EXPECT_TRUE(sameTurn(flat->at(kValve).localRotation(), valve0 * Quat::euler({0, -90, 0})));
  flat->frames(51);
  act(*flat, "valve");
  EXPECT_FALSE(heater.isOn);
  EXPECT_TRUE(sameTurn(flat->at(kValve).localRotation(), valve0));
}

// At the top a further turn moves and clicks nothing, but with the gas on it starts the high
// loop over from its beginning.
TEST(GasHeater, TurningUpAtTheTopStartsTheHighLoopOver) {
  auto flat = heaterScene({{"LivingRoom/Heater/Knob#GasHeater.GasNum", 2}});
  AudioSource& high = flat->component<AudioSource>("LivingRoom/Heater/HighFlame");
  const Quat knob0 = flat->at(kKnob).localRotation();
  act(*flat, "valve");
  flat->frames(100);
  EXPECT_NEAR(high.time(), 1.0, 1e-6);
  flat->takeLog();

  act(*flat, "up");
  EXPECT_EQ(flat->takeLog(), "");
  EXPECT_EQ(flat->component<GasHeater>(kKnob).GasNum, 2);
  EXPECT_TRUE(sameTurn(flat->at(kKnob).localRotation(), knob0));
  EXPECT_TRUE(high.isPlaying());
  EXPECT_NEAR(high.time(), 0.0, 1e-6);
}

// Hiding the heater (as a visibility zone does) silences it; showing it again starts only the
// loop of the flame that burns, and nothing once the gas is off.
TEST(GasHeater, ShownAgainOnlyTheBurningFlamesLoopStartsByItself) {
  auto flat = heaterScene({{"LivingRoom/Heater/Knob#GasHeater.GasNum", 1}});
  SceneObject& heaterObject = flat->at("LivingRoom/Heater");
  const auto hideAndShow = [&] {
    heaterObject.setActive(false);
    flat->frames(1);
    heaterObject.setActive(true);
    flat->frames(1);
  };
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"valve", "low"}, {"up", "high"}, {"down", "low"}, {"valve", "-"}};
  for (const auto& [action, expected] : steps) {
    act(*flat, action);
    flat->frames(160);
    flat->takeLog();
    hideAndShow();
    const bool low = flat->component<AudioSource>("LivingRoom/Heater/LowFlame").isPlaying();
    const bool high = flat->component<AudioSource>("LivingRoom/Heater/HighFlame").isPlaying();
    EXPECT_EQ(std::string(low ? "low" : "") + (high ? "high" : "") + (!low && !high ? "-" : ""),
              expected)
        << "after " << action;
  }
}

}  // namespace
}  // namespace glowplug
