// The taxi's ignition key and its three starts, the glow plug, heating and cooling, and the oil,
// brake fluid and fuel the engine uses, on a real taxi body with four wheels on the real physics.
// The engine runs at 50 frames a second, so after the first frame each frame is one physics
// step and what a test reads between frames is what that step's stages left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

constexpr float kStep = 0.02f;
constexpr float kIdle = 750;
constexpr float kMinRPM = 300;

// The shared taxi with the key, steam and smoke, the dashboard's one-shot source, the brake
// slider and the glow plug's lamp. `floating` takes the ground and gravity away, so a speed
// given to the body stays as it is.
std::string taxiScene(bool floating) {
  return test::TaxiScene(floating)
      .assets(R"({"materials": [{"name": "HeaterPlugLamp"}],
                  "clips": [{"name": "Key", "length": 0.2}, {"name": "BrokenEngine", "length": 10},
                            {"name": "BrokenPiston", "length": 1.5}]})")
      .taxi(R"({"position": [0, 0.35, 0]})")
      .powertrain(R"({
        "VectorOfCarKey": [0, 0, 30],
        "CarKey": "Taxi/Key", "EngineSteam": "Taxi/Steam", "Smoke": "Taxi/Smoke",
        "Brake_Pedal": "Taxi/Brake", "IndicatorHeaterPlug": "HeaterPlugLamp",
        "KeySound": "Key", "BrokenEngine": "BrokenEngine", "BrokenPiston": "BrokenPiston",
        "DashboardSource": "Taxi/Dashboard"})")
      .children(R"([
        {"name": "Key", "active": false},
        {"name": "Steam", "active": false},
        {"name": "Smoke", "active": false},
        {"name": "Dashboard", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "Brake", "components": [{"type": "Slider"}]}])")
      .text();
}

class TaxiEngineTest : public test::LoadedTaxiTest {
 protected:
  TaxiEngineTest() {
    engine.onEvent([this](const Event& e) {
      if (e.type.rfind("sound_", 0) != 0) return;
      sounds.push_back(e.type.substr(6) + " " + e.data["object"].get<std::string>() + " " +
                       e.data["clip"].get<std::string>() + "@" + std::to_string(e.frame));
    });
  }

  void load(bool floating = false) {
    loadTaxi(taxiScene(floating), "taxi_test.json");
    key = object("Taxi/Key");
    steam = object("Taxi/Steam");
    smoke = object("Taxi/Smoke");
    starter = source("Starter");
    engineSound = source("Engine");
    exhaust = source("Exhaust");
    brakePedal = object("Taxi/Brake")->component<Slider>();
    glowLamp = dynamic_cast<Material*>(engine.scene()->findAsset("HeaterPlugLamp"));
    sounds.clear();
  }
  int64_t frame() const { return engine.time().frameCount; }
  int keyPosition() const { return field("IgnitionKey").get<int>(); }

  // Key from 0 to the ignition position (2).
  void ignitionOn() {
    car->Up();
    car->Up();
  }
  // A warm engine started from key 0 and left to settle for a second.
  void startWarmEngine() {
    car->CurrentTemperature = 30;
    ignitionOn();
    car->Up();
    seconds(1.5);
    ASSERT_GT(car->CurrentRPM, kMinRPM) << "the engine should have started";
  }
  float keyAngle() const { return key->localEulerAngles().z; }
  bool glowPlugLit() const { return glowLamp->isKeywordEnabled(kEmissionKeyword); }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& s : sounds) n += s.rfind(what, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<std::string> sounds;  // "played Taxi/Starter StarterLoop@12"
  SceneObject* key = nullptr;
  SceneObject* steam = nullptr;
  SceneObject* smoke = nullptr;
  AudioSource* starter = nullptr;
  AudioSource* engineSound = nullptr;
  AudioSource* exhaust = nullptr;
  Slider* brakePedal = nullptr;
  Material* glowLamp = nullptr;
};

// ---- The key -----------------------------------------------------------------------------

// Key turns applied back to back, without a frame between them.
TEST_F(TaxiEngineTest, KeyPositions) {
  struct Case {
    const char* name;
    const char* turns;  // U: Up, D: Down; '!' before the last Up sets CurrentRPM to `rpm`
    int gears;
    float rpm;
    int key;
    bool powered, steeringLocked, keyShown;
    float keyAngle;
    int clicks;
    bool cranking;  // starter on, ProtectedStarter set, a start pending
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"nothing yet",              "",      0, 0,   0, false, true,  false, 0,  0, false},
      {"first Up shows the key",   "U",     0, 0,   1, false, true,  true,  0,  1, false},
      {"second Up powers",         "UU",    0, 0,   2, true,  false, true,  30, 2, false},
      {"third Up cranks in park",  "UUU",   0, 0,   3, false, false, true,  60, 3, true},
      {"third Up cranks in N",     "UUU",   2, 0,   3, false, false, true,  60, 3, true},
      {"Up while cranking refused","UUUU",  0, 0,   3, false, false, true,  60, 3, true},
      {"refused in reverse",       "UUU",   1, 0,   2, true,  false, true,  30, 3, false},
      {"refused in drive",         "UUU",   3, 0,   2, true,  false, true,  30, 3, false},
      {"refused in late drive",    "UUU",   4, 0,   2, true,  false, true,  30, 3, false},
      {"refused in first held",    "UUU",   5, 0,   2, true,  false, true,  30, 3, false},
      {"refused, engine running",  "UU!U",  0, 800, 2, true,  false, true,  30, 3, false},
      {"refused at exactly MinRPM","UU!U",  0, 300, 2, true,  false, true,  30, 3, false},
      {"cranks just below MinRPM", "UU!U",  0, 299, 3, false, false, true,  60, 3, true},
      {"Down while cranking",      "UUUD",  0, 0,   2, true,  false, true,  30, 4, false},
      {"Down to ignition off",     "UUD",   0, 0,   1, false, true,  true,  0,  3, false},
      {"Down hides the key",       "UUDD",  0, 0,   0, false, true,  false, 0,  4, false},
      {"Down at 0 does nothing",   "D",     0, 0,   0, false, true,  false, 0,  0, false},
      {"Up past 3 does nothing",   "UUUDUU",0, 0,   3, false, false, true,  60, 5, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    car->Gears = c.gears;
    for (const char* t = c.turns; *t; ++t) {
      if (*t == '!') car->CurrentRPM = c.rpm;
      if (*t == 'U') car->Up();
      if (*t == 'D') car->Down();
    }
    EXPECT_EQ(keyPosition(), c.key);
    EXPECT_EQ(car->isPowered, c.powered);
    EXPECT_EQ(flag("SteeringWheelLock"), c.steeringLocked);
    EXPECT_EQ(key->activeSelf(), c.keyShown);
    EXPECT_NEAR(std::remainder(keyAngle() - c.keyAngle, 360.0f), 0, 0.01f);
    EXPECT_EQ(count("one_shot Taxi/Dashboard Key"), c.clicks);
    EXPECT_EQ(flag("ProtectedStarter"), c.cranking);
    EXPECT_EQ(starter->enabled(), c.cranking);
    EXPECT_EQ(car->isScheduled<&MarcedesPowertrain::FastStart>(), c.cranking);
  }
}

// ---- The three starts ----------------------------------------------------------------------

TEST_F(TaxiEngineTest, EachStartCranksForItsTimeAndCatchesAboveIdle) {
  struct Case {
    const char* name;
    float temperature;
    bool fuelOut, broken;
    const char* op;
    double crankSeconds;
    float boost;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"warm",                   30,    false, false, "FastStart",    0.5, 1000},
      {"exactly 20 is warm",     20,    false, false, "FastStart",    0.5, 1000},
      {"cold",                   15,    false, false, "SlowStart",    7,   1550},
      {"just below 20 is cold",  19.9f, false, false, "SlowStart",    7,   1550},
      {"dry tank, warm",         30,    true,  false, "PumpingStart", 28,  3000},
      {"dry tank, cold",         5,     true,  false, "PumpingStart", 28,  3000},
      {"damaged engine",         30,    false, true,  "FastStart",    0.5, 1000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    setField("FuelOut", c.fuelOut);
    setField("isBrokenEngine", c.broken);
    car->CurrentTemperature = c.temperature;
    ignitionOn();
    car->Up();  // no frame since the key reached 2: the glow plug has not warmed the engine
    EXPECT_TRUE(car->isScheduled(c.op));
    const int64_t cranked = frame();
    while (keyPosition() == 3 && frame() - cranked < 2000) frames(1);
    EXPECT_NEAR((frame() - cranked) * 0.02, c.crankSeconds, 0.021);
    // The start ran after this frame's physics: nothing has moved the engine speed yet.
    EXPECT_FLOAT_EQ(car->CurrentRPM, kIdle + c.boost);
    EXPECT_TRUE(car->isPowered);
    EXPECT_FALSE(flag("ProtectedStarter"));
    EXPECT_FALSE(flag("FuelOut"));
    EXPECT_FALSE(starter->enabled());
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_TRUE(exhaust->enabled());
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_NEAR(std::remainder(keyAngle() - 30, 360.0f), 0, 0.01f);  // sprung back to 2
    EXPECT_EQ(engineSound->clip->name(), c.broken ? "BrokenEngine" : "EngineLoop");
  }
}

TEST_F(TaxiEngineTest, ColdEngineWarmedByTheGlowPlugStartsQuickly) {
  load();
  car->CurrentTemperature = 15;
  ignitionOn();
  for (int i = 0; i < 200 && car->CurrentTemperature < 20; ++i) frames(1);
  ASSERT_GE(car->CurrentTemperature, 20);
  car->Up();
  EXPECT_TRUE(car->isScheduled<&MarcedesPowertrain::FastStart>());
  EXPECT_FALSE(car->isScheduled<&MarcedesPowertrain::SlowStart>());
}

// A log of the looping sources through a warm start and three seconds of idling: each starts
// once and no source restarts while it stays enabled.
TEST_F(TaxiEngineTest, StartSoundsPlayOnceAndLoopingSourcesNeverRestart) {
  load();
  ignitionOn();
  const int64_t f = frame();
  car->Up();
  seconds(3.5);
  const auto at = [&](int64_t offset) { return "@" + std::to_string(f + offset); };
  const std::vector<std::string> expected = {
      "one_shot Taxi/Dashboard Key@" + std::to_string(f),
      "one_shot Taxi/Dashboard Key@" + std::to_string(f),
      "one_shot Taxi/Dashboard Key@" + std::to_string(f),
      "played Taxi/Starter StarterLoop@" + std::to_string(f),
      "stopped Taxi/Starter StarterLoop" + at(25),
      "played Taxi/Engine EngineLoop" + at(25),
      "played Taxi/Exhaust ExhaustLoop" + at(25),
  };
  EXPECT_EQ(sounds, expected);
  EXPECT_TRUE(engineSound->isPlaying());
  // Playing since the start, 25 steps after the key, and never restarted.
  const double started = startTime("Engine");
  EXPECT_NEAR(engine.time().time - started, 3.0, 1e-6);
}

TEST_F(TaxiEngineTest, DownWhileCrankingStopsTheStarterAndCancelsTheStart) {
  load();
  car->CurrentTemperature = 10;
  ignitionOn();
  car->Up();
  seconds(3);
  car->Down();
  EXPECT_EQ(keyPosition(), 2);
  EXPECT_TRUE(car->isPowered);
  EXPECT_FALSE(flag("ProtectedStarter"));
  EXPECT_FALSE(starter->enabled());
  EXPECT_FALSE(car->isScheduled<&MarcedesPowertrain::SlowStart>());
  seconds(8);  // past the 7 s the slow start would have taken
  EXPECT_EQ(car->CurrentRPM, 0);
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_EQ(count("played Taxi/Engine"), 0);
  // The key works again at once.
  car->Up();
  EXPECT_EQ(keyPosition(), 3);
}

// The start does not check the engine: one that cannot run stalls at the next step.
TEST_F(TaxiEngineTest, StartOfAnEngineThatCannotRunStallsAtOnce) {
  struct Case {
    const char* name;
    const char* flag;
    float fuel;
  };
  const std::vector<Case> cases = {
      {"empty tank", nullptr, 0},
      {"overheated", "isOverHeated", 40},
      {"destroyed", "isFullBroken", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    if (c.flag) setField(c.flag, true);
    car->FuelTankCapacity = c.fuel;
    car->CurrentTemperature = 90;  // stays overheated: isOverHeated clears only at 86
    ignitionOn();
    car->Up();
    seconds(0.5);
    ASSERT_EQ(car->CurrentRPM, kIdle + 1000);
    frames(1);
    EXPECT_EQ(car->CurrentRPM, 0);
    EXPECT_FALSE(engineSound->enabled());
    EXPECT_FALSE(smoke->activeSelf());
  }
}

// ---- Glow plug -----------------------------------------------------------------------------

// The step (counted from the key reaching 2) at which the lamp lit and went out, and where the
// heating left the temperature. A stopped engine also cools by EngineTemperatureDivider / 30
// (0.1 °C/s here), so the plug's 2 °C/s warm it by 1.9 °C/s net, and once at 25 °C the plug
// holds it there.
TEST_F(TaxiEngineTest, GlowPlugHeatsAStoppedEngineUpTo25AndLightsItsLampBelow20) {
  struct Case {
    const char* name;
    float temperature;
    int key;
    int litAt, outAt;  // -1: never
    float finalTemperature;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // 0.038 °C a step: 15 °C take 395 steps; the lamp goes out at the step after.
      {"from 10 °C",          10,    2, 1,  396, 25},
      {"from 19.9 °C",        19.9f, 2, 1,  136, 25},
      {"from 22 °C unlit",    22,    2, -1, -1,  25},
      {"at 25 °C unlit",      25,    2, -1, -1,  25},
      {"ignition off",        10,    1, -1, -1,  10 - 10 * 0.1f},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    car->CurrentTemperature = c.temperature;
    for (int i = 0; i < c.key; ++i) car->Up();
    int litAt = -1, outAt = -1;
    bool lit = glowPlugLit();
    for (int step = 1; step <= 500; ++step) {
      frames(1);
      if (glowPlugLit() && !lit) litAt = step;
      if (!glowPlugLit() && lit) outAt = step;
      lit = glowPlugLit();
    }
    EXPECT_EQ(litAt, c.litAt);
    EXPECT_NEAR(outAt, c.outAt, 1);
    EXPECT_NEAR(car->CurrentTemperature, c.finalTemperature, 0.05f);
  }
}

TEST_F(TaxiEngineTest, GlowPlugLampGoesOutWhenCrankingAndStaysOutOnceRunning) {
  load();
  car->CurrentTemperature = 10;
  ignitionOn();
  seconds(1);
  EXPECT_TRUE(glowPlugLit());
  const float heated = car->CurrentTemperature;
  EXPECT_NEAR(heated, 10 + 50 * (2 - 0.1f) * kStep, 0.01f);
  car->Up();  // cranking clears isPowered
  frames(1);
  EXPECT_FALSE(glowPlugLit());
  EXPECT_LT(car->CurrentTemperature, heated);  // no heating while the starter turns
  seconds(7);
  ASSERT_GT(car->CurrentRPM, kMinRPM);
  EXPECT_FALSE(glowPlugLit());
}

// ---- Heating and cooling -------------------------------------------------------------------

// One step of a running engine below 86 °C: it heats by rpm / multiplier / coolant, the coolant
// floored at 0.01 so that a dry engine heats fast instead of without bound. The stored level
// stays what it was.
TEST_F(TaxiEngineTest, RunningEngineHeatsFasterWithLessCoolant) {
  const std::vector<float> levels = {1, 0.5f, 0.02f, 0.01f, 0.005f, 0, -0.05f};
  for (float coolant : levels) {
    SCOPED_TRACE(coolant);
    load();
    startWarmEngine();
    car->CoolantCapacity = coolant;
    car->CurrentTemperature = 40;
    frames(1);
    const float expected = 40 + kStep * car->CurrentRPM / 20000 / std::max(coolant, 0.01f);
    EXPECT_NEAR(car->CurrentTemperature, expected, 1e-4f);
    EXPECT_EQ(car->CoolantCapacity, coolant);  // drains only above 86 °C
  }
}

TEST_F(TaxiEngineTest, DryEngineOverheatsFastAndNothingBecomesInfinite) {
  for (float coolant : {0.0f, -0.05f}) {
    SCOPED_TRACE(coolant);
    load();
    startWarmEngine();
    car->CoolantCapacity = coolant;
    // At idle 750 rpm heats 0.0375 °C/s with full coolant: 90 °C would take 40 minutes.
    int steps = 0;
    while (!flag("isOverHeated") && steps < 3000) {
      frames(1);
      ++steps;
      ASSERT_TRUE(std::isfinite(car->CurrentTemperature));
      ASSERT_LT(car->CurrentTemperature, 200);
    }
    EXPECT_LT(steps * kStep, 30);
    EXPECT_TRUE(flag("isBrokenEngine"));
    frames(1);
    EXPECT_EQ(car->CurrentRPM, 0);             // an overheated engine stops
    EXPECT_EQ(car->CoolantCapacity, coolant);  // nothing drains from a dry radiator
    EXPECT_FALSE(steam->activeSelf());
  }
}

// A stopped engine above 86 °C: the radiator cools it and loses coolant, twice as fast with
// steam from 100 °C.
TEST_F(TaxiEngineTest, HotEngineLosesCoolantAndSteamsFrom100) {
  struct Case {
    float temperature;
    float lossPerStep;
    bool steam;
  };
  const std::vector<Case> cases = {
      {80, 0, false},
      {86, 0, false},  // the thermostat opens above 86
      {95, kStep * 0.01f, false},
      {100.005f, kStep * 0.01f, false},  // cooled below 100 by this very step
      {101, 2 * kStep * 0.01f, true},
      {115, 2 * kStep * 0.01f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature);
    load();
    steam->setActive(!c.steam);  // the stage sets it either way
    car->CurrentTemperature = c.temperature;
    frames(1);
    EXPECT_NEAR(1 - car->CoolantCapacity, c.lossPerStep, 1e-6f);
    EXPECT_EQ(steam->activeSelf(), c.temperature > 86 ? c.steam : !c.steam);
    // A stopped engine cools by divider / 30, and above 86 by divider-th of the coolant too.
    const float radiator = c.temperature > 86 ? kStep / 3 * 1 : 0;
    EXPECT_NEAR(car->CurrentTemperature, c.temperature - kStep * 3 / 30 - radiator, 1e-4f);
  }
}

TEST_F(TaxiEngineTest, OverheatingStopsAndDamagesTheEngineUntilItCoolsTo86) {
  load();
  startWarmEngine();
  car->CoolantDivider = 0.001f;  // keeps the radiator working all the way down
  car->CurrentTemperature = 120.01f;
  frames(1);
  EXPECT_TRUE(flag("isOverHeated"));
  EXPECT_TRUE(flag("isBrokenEngine"));
  frames(1);
  EXPECT_EQ(car->CurrentRPM, 0);
  EXPECT_FALSE(engineSound->enabled());
  // About 0.43 °C a second down to 86, where the check clears the flag (the radiator's own
  // cooling of a step counts from the next step's check).
  float before = car->CurrentTemperature;
  int steps = 0;
  while (flag("isOverHeated") && steps < 10000) {
    before = car->CurrentTemperature;
    frames(1);
    ++steps;
  }
  EXPECT_FALSE(flag("isOverHeated"));
  EXPECT_LE(before - kStep * 3 / 30, 86);
  EXPECT_GT(before, 86 - 0.01f);        // and no later than that
  EXPECT_TRUE(flag("isBrokenEngine"));  // for good
  car->Up();
  seconds(0.5);
  EXPECT_GT(car->CurrentRPM, kMinRPM);
  EXPECT_EQ(engineSound->clip->name(), "BrokenEngine");
  frames(1);
  EXPECT_GT(car->CurrentRPM, kMinRPM);  // it runs again, damaged
}

// ---- Oil -----------------------------------------------------------------------------------

TEST_F(TaxiEngineTest, RunningEngineBurnsOilWithItsSpeedTwiceAsMuchFrom100) {
  struct Case {
    float temperature;
    float factor;
  };
  for (const Case& c : {Case{50, 1}, Case{99, 1}, Case{105, 2}}) {
    SCOPED_TRACE(c.temperature);
    load();
    startWarmEngine();
    car->CurrentTemperature = c.temperature;
    const float before = car->OilCapacity;
    frames(1);
    ASSERT_EQ(car->CurrentTemperature >= 100, c.factor == 2);
    EXPECT_NEAR(before - car->OilCapacity, c.factor * kStep * car->CurrentRPM / 1e6f, 1e-7f);
  }
}

TEST_F(TaxiEngineTest, StoppedEngineBurnsNoOil) {
  load();
  ignitionOn();
  seconds(1);
  EXPECT_EQ(car->OilCapacity, 4);
}

// A minute of running without oil in total, over two runs, destroys the engine for good.
TEST_F(TaxiEngineTest, SixtySecondsWithoutOilDestroyTheEngine) {
  load();
  startWarmEngine();
  car->OilCapacity = 0.00001f;
  seconds(40);
  EXPECT_EQ(car->OilCapacity, 0);  // set to 0, never below
  EXPECT_NEAR(number("NoOilTime"), 40, 0.05f);
  car->Down();  // ignition off: the engine runs down
  seconds(3);
  ASSERT_EQ(car->CurrentRPM, 0);
  const float afterFirstRun = number("NoOilTime");
  car->Up();
  car->Up();
  seconds(0.5);
  ASSERT_GT(car->CurrentRPM, kMinRPM);
  int steps = 0;
  while (!flag("isFullBroken") && steps < 2000) {
    frames(1);
    ++steps;
  }
  EXPECT_TRUE(flag("isFullBroken"));
  EXPECT_NEAR(afterFirstRun + steps * kStep, 60 + kStep, 0.05f);
  EXPECT_EQ(count("one_shot Taxi/Dashboard BrokenPiston"), 1);
  frames(1);
  EXPECT_EQ(car->CurrentRPM, 0);
  // It never runs again, and the destruction is heard only once.
  car->OilCapacity = 4;
  car->Up();
  seconds(1);
  EXPECT_EQ(car->CurrentRPM, 0);
  EXPECT_TRUE(flag("isFullBroken"));
  EXPECT_EQ(count("one_shot Taxi/Dashboard BrokenPiston"), 1);
}

// Each step the pressure rises by dt while the engine pumps enough oil at about idle and the
// pressure is below 1, and otherwise falls by dt while above 0.
TEST_F(TaxiEngineTest, OilPressureRisesAndFallsAtOnePerSecond) {
  load();
  startWarmEngine();  // 1.5 s running: the pressure is up
  const float pressure = number("OilPressure");
  EXPECT_GT(pressure, 1 - kStep - 1e-4f);
  EXPECT_LT(pressure, 1 + kStep + 1e-4f);
  struct Phase {
    const char* name;
    float oil;
    bool ignition;
  };
  for (const Phase& p : {Phase{"oil down to 1", 1, true}, Phase{"oil back", 4, true},
                         Phase{"ignition off", 4, false}}) {
    SCOPED_TRACE(p.name);
    car->OilCapacity = p.oil;
    if (!p.ignition) car->Down();
    for (int i = 0; i < 100; ++i) {
      const float before = number("OilPressure");
      frames(1);
      const bool pumping = car->OilCapacity > 1 && car->CurrentRPM > kIdle - 30;
      const float expected = pumping && before < 1 ? before + kStep
                             : before > 0          ? before - kStep
                                                   : before;
      ASSERT_NEAR(number("OilPressure"), expected, 1e-5f) << "step " << i;
    }
  }
  EXPECT_LE(number("OilPressure"), 0);  // ignition off: the needle is down
  EXPECT_GT(number("OilPressure"), -kStep - 1e-4f);
}

// ---- Brake fluid ---------------------------------------------------------------------------

// Hard braking above 50 km/h wears the fluid, which may end slightly below 0.
TEST_F(TaxiEngineTest, HardBrakingAtSpeedUsesBrakeFluid) {
  struct Case {
    float kmh, pedal, fluid;
    float loss;  // over ten steps, 0.001 a step
  };
  // clang-format off
  const std::vector<Case> cases = {
      {60, 0.5f,   1,       0.01f},
      {60, 1,      0.0005f, 0.001f},  // ends below 0, then no more
      {60, 0.5f,   0,       0},
      {60, 0.125f, 1,       0},       // the pedal must be past 0.125
      {60, 0.13f,  1,       0.01f},
      {45, 1,      1,       0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.kmh << " km/h, pedal " << c.pedal << ", fluid " << c.fluid);
    load(true);
    seat->IsSeated = true;
    body->setVelocity({0, 0, c.kmh / 3.6f});
    brakePedal->setValue(c.pedal);
    frames(2);  // the first step still sees the speed before the body moved
    car->BrakeFluidCapacity = c.fluid;
    frames(10);
    EXPECT_NEAR(c.fluid - car->BrakeFluidCapacity, c.loss, 1e-6f);
  }
}

// ---- Fuel ----------------------------------------------------------------------------------

TEST_F(TaxiEngineTest, FuelBurnsWithEngineSpeedWhilePowered) {
  load();
  startWarmEngine();
  const float before = car->FuelTankCapacity;
  frames(1);
  EXPECT_NEAR(before - car->FuelTankCapacity, kStep * car->CurrentRPM / 1e5f, 1e-5f);
  car->Down();  // running down with the ignition off uses nothing
  const float off = car->FuelTankCapacity;
  frames(10);
  EXPECT_GT(car->CurrentRPM, kMinRPM);
  EXPECT_EQ(car->FuelTankCapacity, off);
}

TEST_F(TaxiEngineTest, DryTankStallsTheEngineAndAsksForThePumpingStart) {
  load();
  startWarmEngine();
  car->FuelTankCapacity = 0.05f;  // some 5 s between 1450 rpm and idle
  int steps = 0;
  while (!flag("FuelOut") && steps < 2000) {
    frames(1);
    ++steps;
    if (!flag("FuelOut")) {
      ASSERT_GT(car->CurrentRPM, kMinRPM);
    }
  }
  EXPECT_NEAR(steps * kStep, 5, 2);
  EXPECT_EQ(car->FuelTankCapacity, 0);
  frames(1);
  EXPECT_EQ(car->CurrentRPM, 0);
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_FALSE(exhaust->enabled());
  // Refuelling alone does not clear FuelOut: the next start pumps for 28 s.
  car->FuelTankCapacity = 20;
  frames(1);
  EXPECT_TRUE(flag("FuelOut"));
  car->Up();
  EXPECT_TRUE(car->isScheduled<&MarcedesPowertrain::PumpingStart>());
  seconds(28);
  EXPECT_EQ(car->CurrentRPM, kIdle + 3000);
  EXPECT_FALSE(flag("FuelOut"));
  frames(1);
  EXPECT_GT(car->CurrentRPM, kMinRPM);
}

}  // namespace
}  // namespace glowplug
