// The taxi's cabin comfort on the shared test taxi (its real powertrain gives the ignition and the
// engine's temperature): the rear-window heater and the two window lifters of the electrics, and
// the interior heater with its fan knob, recirculation lever and fogged cabin glass. The engine
// runs at 50 frames a second, so every frame moves the ramps by 0.02 s; the scene's time factors
// keep every ramp's end off the frame grid, so no frame lands exactly on a limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/marcedes_electrics.h"
#include "car/marcedes_interior_heater.h"
#include "car/marcedes_powertrain.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

constexpr float kFrame = 0.02f;

// Rear window: frozen at 229.5 / 255 = 0.9, cleared at 30 / 255; it clears by 0.008 a frame and
// frosts back by a third of that. Windows: open at scale 0.3, 0.02 / 2.3 of travel a frame.
// Cabin glass: fogged at 204 / 255 = 0.8, cleared at 25.5 / 255 = 0.1, 0.005 a frame at speed 1.
constexpr const char* kAssets = R"({
  "materials": [{"name": "RearGlassFrost", "color": [0.3, 0.4, 0.5, 1]},
                {"name": "CabinGlassFog", "color": [0.6, 0.7, 0.8, 1]}],
  "clips": [{"name": "SwitchClickOn", "length": 0.1}, {"name": "SwitchClickOff", "length": 0.1},
            {"name": "LifterLoop", "length": 2}, {"name": "FanOn", "length": 0.2},
            {"name": "FanOff", "length": 0.2}, {"name": "FanLoop", "length": 3}]
})";

constexpr const char* kCabin = R"([
  {"name": "Electrics",
   "components": [
     {"type": "AudioSource"},
     {"type": "MarcedesElectrics",
      "FrozenGlassValue": 229.5, "NonFrozenGlassValue": 30, "FreeFrozeTime": 2.5,
      "WindowLiftingTime": 2.3, "WindowMinScale": 0.3, "VectorOfSwitch": [0, 0, 25],
      "marcedesPowertrain": "Taxi", "RearGlass": "RearGlassFrost",
      "WindowHeaterSwitch": "Taxi/Electrics/HeaterSwitch",
      "WindowL": "Taxi/WindowL", "WindowR": "Taxi/WindowR",
      "TurnOnClip": "SwitchClickOn", "TurnOffClip": "SwitchClickOff",
      "DashboardSource": "Taxi/Electrics",
      "LifterLSource": "Taxi/WindowL/Motor", "LifterRSource": "Taxi/WindowR/Motor"}],
   "children": [{"name": "HeaterSwitch"}]},
  {"name": "WindowL", "position": [-0.8, 1, 0.3],
   "children": [{"name": "Motor", "components": [
     {"type": "AudioSource", "clip": "LifterLoop", "loop": true, "enabled": false}]}]},
  {"name": "WindowR", "position": [0.8, 1, 0.3],
   "children": [{"name": "Motor", "components": [
     {"type": "AudioSource", "clip": "LifterLoop", "loop": true, "enabled": false}]}]},
  {"name": "Heater",
   "components": [
     {"type": "AudioSource"},
     {"type": "MarcedesInteriorHeater",
      "HeaterPitchMode1": 0.8, "HeaterPitchMode2": 1.0, "HeaterPitchMode3": 1.25,
      "FreeFrozeTime": 4, "FrozenGlassValue": 204, "NonFrozenGlassValue": 25.5,
      "VectorOfHeaterHandle": [0, 0, -40], "VectorOfRecirculationHandle": [0.05, 0, 0],
      "marcedesPowertrain": "Taxi",
      "HeaterHandle": "Taxi/Heater/FanKnob", "RecirculationHandle": "Taxi/Heater/Lever",
      "GlassMaterial": "CabinGlassFog", "SwitchOnClip": "FanOn", "SwitchOffClip": "FanOff",
      "DashboardSource": "Taxi/Heater", "HeaterSource": "Taxi/Heater/Fan"}],
   "children": [
     {"name": "FanKnob"},
     {"name": "Lever", "position": [0.1, 0.9, 0.6], "rotation": [0, 90, 0]},
     {"name": "Fan", "components": [
       {"type": "AudioSource", "clip": "FanLoop", "loop": true, "enabled": false}]}]}
])";

class CabinComfortTest : public test::LoadedTaxiTest {
 protected:
  CabinComfortTest() {
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") clicks.push_back(e.data["clip"].get<std::string>());
    });
    test::TaxiScene scene(true);
    scene.assets(kAssets).children(kCabin);
    loadTaxi(scene.text(), "cabin_comfort_test.json");
    electrics = object("Taxi/Electrics")->component<MarcedesElectrics>();
    heater = object("Taxi/Heater")->component<MarcedesInteriorHeater>();
  }

  // Key in, then the ignition on: the engine stays off, the electrics have power.
  void ignitionOn() {
    car->Up();
    car->Up();
  }
  // Back to the key-in position; Up() brings the ignition back.
  void ignitionOff() { car->Down(); }

  Material& material(const char* name) const {
    return *dynamic_cast<Material*>(engine.scene()->findAsset(name));
  }
  // A glass shows its frost or fog through its alpha alone: its colour stays `rgb`.
  void expectGlass(const char* name, float alpha, Color rgb) const {
    const Color glass = material(name).color;
    EXPECT_NEAR(glass.a, alpha, 1e-4f) << name;
    EXPECT_FLOAT_EQ(glass.r, rgb.r) << name;
    EXPECT_FLOAT_EQ(glass.g, rgb.g) << name;
    EXPECT_FLOAT_EQ(glass.b, rgb.b) << name;
  }
  bool sourceOn(const std::string& path) const {
    return object(path)->component<AudioSource>()->enabled();
  }
  float electricsNumber(const char* name) const { return test::readNumber(*electrics, name); }
  bool electricsFlag(const char* name) const {
    return test::readField(*electrics, name).get<bool>();
  }
  float heaterNumber(const char* name) const { return test::readNumber(*heater, name); }
  // Whether `path`'s local rotation is the Euler rotation (x, y, z) degrees.
  ::testing::AssertionResult rotatedTo(const char* path, float x, float y, float z) const {
    const Quat rotation = object(path)->localRotation();
    if (Quat::angle(rotation, Quat::euler(x, y, z)) < 0.05f) return ::testing::AssertionSuccess();
    const Vec3 e = rotation.eulerAngles();
    return ::testing::AssertionFailure() << path << " is at (" << e.x << ", " << e.y << ", " << e.z
                                         << "), expected (" << x << ", " << y << ", " << z << ")";
  }

  MarcedesElectrics* electrics = nullptr;
  MarcedesInteriorHeater* heater = nullptr;
  std::vector<std::string> clicks;  // one-shot clips, in the order played
};

// ---- Rear-window heater ----------------------------------------------------------------------

TEST_F(CabinComfortTest, BothGlassesStartFullyFrosted) {
  EXPECT_FLOAT_EQ(electricsNumber("ColorA"), 0.9f);
  EXPECT_FLOAT_EQ(material("RearGlassFrost").color.a, 0.9f);
  EXPECT_FLOAT_EQ(heaterNumber("ColorA"), 0.8f);
  EXPECT_FLOAT_EQ(material("CabinGlassFog").color.a, 0.8f);
  // Everything these two need is wired (the test taxi leaves the lamps of the electrics out).
  for (const std::string& line : engine.logLines()) {
    EXPECT_EQ(line.find("MarcedesInteriorHeater"), std::string::npos) << line;
    for (const char* field : {"RearGlass", "WindowHeaterSwitch", "WindowL", "WindowR", "Lifter",
                              "FreeFrozeTime", "WindowLiftingTime", "TurnO", "DashboardSource"}) {
      EXPECT_EQ(line.find(field), std::string::npos) << line;
    }
  }
}

struct FrostCase {
  const char* name;
  float startAlpha;  // the frost's opacity before the frames run
  bool ignition;
  bool heaterSwitch;
  int frames;
  float alpha;  // after them
};

class RearWindowFrost : public CabinComfortTest, public ::testing::WithParamInterface<FrostCase> {};

TEST_P(RearWindowFrost, ClearsWhileHeatedAndFrostsBackThreeTimesMoreSlowly) {
  const FrostCase& c = GetParam();
  test::writeField(*electrics, "ColorA", c.startAlpha);
  if (c.ignition) ignitionOn();
  if (c.heaterSwitch) electrics->TurnOnWindwoHeater();
  frames(c.frames);
  EXPECT_NEAR(electricsNumber("ColorA"), c.alpha, 1e-4f);
  expectGlass("RearGlassFrost", c.alpha, {0.3f, 0.4f, 0.5f, 1});
}

// Clearing: 0.02 / 2.5 = 0.008 a frame; frosting: a third of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RearWindowFrost,
    ::testing::Values(
        FrostCase{"HeatedWithIgnition", 0.9f, true, true, 50, 0.9f - 50 * 0.008f},
        // 98 frames take it from 0.9 past 30 / 255 = 0.1176, where it stops.
        FrostCase{"StopsOnceCleared", 0.9f, true, true, 150, 0.9f - 98 * 0.008f},
        FrostCase{"SwitchOnIgnitionOff", 0.5f, false, true, 75, 0.5f + 75 * 0.008f / 3},
        FrostCase{"IgnitionOnSwitchOff", 0.5f, true, false, 75, 0.5f + 75 * 0.008f / 3},
        // 147 frames take it from 0.51 past 0.9, where it stops.
        FrostCase{"FrostStopsAtFrozen", 0.51f, false, false, 250, 0.51f + 147 * 0.008f / 3},
        FrostCase{"FrozenStaysFrozen", 0.9f, false, false, 50, 0.9f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CabinComfortTest, FrostClearedWithTheIgnitionGrowsBackWhenItGoesOff) {
  ignitionOn();
  electrics->TurnOnWindwoHeater();
  frames(50);
  ASSERT_NEAR(electricsNumber("ColorA"), 0.5f, 1e-4f);
  ignitionOff();  // the switch stays on
  frames(30);
  EXPECT_NEAR(electricsNumber("ColorA"), 0.5f + 30 * 0.008f / 3, 1e-4f);
  EXPECT_TRUE(electricsFlag("RearWindowHeat"));
  car->Up();  // the ignition again: clearing goes on
  frames(10);
  EXPECT_NEAR(electricsNumber("ColorA"), 0.5f + 30 * 0.008f / 3 - 10 * 0.008f, 1e-4f);
}

TEST_F(CabinComfortTest, HeaterSwitchTurnsAndClicksBothWays) {
  electrics->TurnOnWindwoHeater();
  EXPECT_TRUE(electricsFlag("RearWindowHeat"));
  EXPECT_TRUE(rotatedTo("Taxi/Electrics/HeaterSwitch", 0, 0, 25));
  EXPECT_EQ(clicks, std::vector<std::string>{"SwitchClickOn"});
  electrics->TurnOnWindwoHeater();
  EXPECT_FALSE(electricsFlag("RearWindowHeat"));
  EXPECT_TRUE(rotatedTo("Taxi/Electrics/HeaterSwitch", 0, 0, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"SwitchClickOn", "SwitchClickOff"}));
}

// ---- Window lifters --------------------------------------------------------------------------

// The presses, as plain calls (a table of member-function pointers trips GCC's sanitizer with a
// false misaligned-this report): d/u the left window's switches, D/U the right one's, I the
// ignition on (key in first if it is out), O the ignition off, and a digit string after "+"
// runs that many frames.
struct LifterCase {
  const char* name;
  std::vector<const char*> steps;  // "d", "+25", ...
  float left, right;               // window scales after the steps
  bool leftUp, leftDown, rightUp, rightDown;
  bool leftMotor, rightMotor;
};

class WindowLifters : public CabinComfortTest, public ::testing::WithParamInterface<LifterCase> {
 protected:
  void run(const char* step) {
    if (step[0] == '+') return frames(std::stoi(step + 1));
    switch (step[0]) {
      case 'd':
        return electrics->LiftUpWindowLDown();
      case 'u':
        return electrics->LiftUpWindowLUp();
      case 'D':
        return electrics->LiftUpWindowRDown();
      case 'U':
        return electrics->LiftUpWindowRUp();
      case 'I':
        return flag("isPowered") || test::readNumber(*car, "IgnitionKey") > 0 ? car->Up()
                                                                              : ignitionOn();
      case 'O':
        return ignitionOff();
    }
    ADD_FAILURE() << "no step " << step;
  }
};

// Scale after `frames` frames down from closed.
constexpr float down(int frames) {
  return 1 - frames * (kFrame / 2.3f);
}

TEST_P(WindowLifters, MoveWhileSwitchedAndPowered) {
  const LifterCase& c = GetParam();
  for (const char* step : c.steps) run(step);
  EXPECT_NEAR(electricsNumber("WindowLScale"), c.left, 1e-4f);
  EXPECT_NEAR(electricsNumber("WindowRScale"), c.right, 1e-4f);
  EXPECT_EQ(electricsFlag("LeftWindowUp"), c.leftUp);
  EXPECT_EQ(electricsFlag("LeftWindowDown"), c.leftDown);
  EXPECT_EQ(electricsFlag("RightWindowUp"), c.rightUp);
  EXPECT_EQ(electricsFlag("RightWindowDown"), c.rightDown);
  EXPECT_EQ(sourceOn("Taxi/WindowL/Motor"), c.leftMotor);
  EXPECT_EQ(sourceOn("Taxi/WindowR/Motor"), c.rightMotor);
  // The windows are drawn shortened from the top: only their vertical scale changes.
  const Vec3 l = object("Taxi/WindowL")->localScale();
  const Vec3 r = object("Taxi/WindowR")->localScale();
  EXPECT_FLOAT_EQ(l.x, 1);
  EXPECT_NEAR(l.y, c.left, 1e-4f);
  EXPECT_FLOAT_EQ(l.z, 1);
  EXPECT_FLOAT_EQ(r.x, 1);
  EXPECT_NEAR(r.y, c.right, 1e-4f);
  EXPECT_FLOAT_EQ(r.z, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLifters,
    ::testing::Values(
        LifterCase{
            "LeftDown", {"I", "d", "+25"}, down(25), 1, false, true, false, false, true, false},
        LifterCase{
            "RightDown", {"I", "D", "+25"}, 1, down(25), false, false, false, true, false, true},
        // Up pressed during the move: it turns back at once.
        LifterCase{"DownThenUpReverses",
                   {"I", "d", "+25", "u", "+10"},
                   down(15),
                   1,
                   true,
                   false,
                   false,
                   false,
                   true,
                   false},
        LifterCase{"UpTwiceStops",
                   {"I", "d", "+25", "u", "+5", "u", "+10"},
                   down(20),
                   1,
                   false,
                   false,
                   false,
                   false,
                   false,
                   false},
        LifterCase{"DownTwiceStops",
                   {"I", "D", "+25", "D", "+10"},
                   1,
                   down(25),
                   false,
                   false,
                   false,
                   false,
                   false,
                   false},
        // A closed window pressed up has nowhere to go: its flag clears in the first frame.
        LifterCase{
            "UpWhenClosed", {"I", "u", "+1"}, 1, 1, false, false, false, false, false, false},
        // The switches work without the ignition; the window waits for it.
        LifterCase{
            "SwitchedWithoutIgnition", {"d", "+30"}, 1, 1, false, true, false, false, false, false},
        LifterCase{"IgnitionOffMidMove",
                   {"I", "d", "+25", "O", "+20"},
                   down(25),
                   1,
                   false,
                   true,
                   false,
                   false,
                   false,
                   false},
        LifterCase{"GoesOnWhenTheIgnitionReturns",
                   {"I", "d", "+25", "O", "+20", "I", "+10"},
                   down(35),
                   1,
                   false,
                   true,
                   false,
                   false,
                   true,
                   false},
        // Both at once: the left one stopped, the right one still running.
        LifterCase{"BothSides",
                   {"I", "d", "D", "+20", "d", "+15"},
                   down(20),
                   down(35),
                   false,
                   false,
                   false,
                   true,
                   false,
                   true}),
    [](const auto& test) { return std::string(test.param.name); });

// (1 - 0.3) × 2.3 s = 1.61 s = 80.5 frames: the window moves in 81 frames, ending just below 0.3,
// and in the next one it finds itself at the end, clears its flag and the motor stops.
TEST_F(CabinComfortTest, FullTravelTakesItsTimeAndStopsItself) {
  ignitionOn();
  electrics->LiftUpWindowLDown();
  int moved = 0;
  int motorFrames = 0;
  for (int i = 0; i < 150; ++i) {
    const float before = electricsNumber("WindowLScale");
    frames(1);
    if (electricsNumber("WindowLScale") != before) ++moved;
    if (sourceOn("Taxi/WindowL/Motor")) ++motorFrames;
  }
  EXPECT_EQ(moved, 81);
  EXPECT_EQ(motorFrames, 81);
  EXPECT_NEAR(electricsNumber("WindowLScale"), down(81), 1e-4f);
  EXPECT_LT(electricsNumber("WindowLScale"), 0.3f);
  EXPECT_FALSE(electricsFlag("LeftWindowDown"));
  EXPECT_EQ(clicks, std::vector<std::string>{"SwitchClickOn"});

  // Back up the same way: it ends at closed, within a frame's travel, and stops there.
  electrics->LiftUpWindowLUp();
  frames(150);
  EXPECT_NEAR(electricsNumber("WindowLScale"), 1, kFrame / 2.3f);
  EXPECT_GE(electricsNumber("WindowLScale"), 1 - 1e-4f);
  EXPECT_FALSE(electricsFlag("LeftWindowUp"));
  EXPECT_FALSE(sourceOn("Taxi/WindowL/Motor"));
}

// ---- Interior heater: the fan knob
// ---------------------------------------------------------------

struct KnobStep {
  bool up;  // TurnUp, else TurnDown
  float mode;
  float pitch;
  std::vector<std::string> clicks;  // all so far
};

TEST_F(CabinComfortTest, FanKnobStepsThroughThreeSpeedsAndRefusesBeyond) {
  AudioSource& fan = *object("Taxi/Heater/Fan")->component<AudioSource>();
  const std::vector<std::string> on = {"FanOn"};
  const std::vector<std::string> onOff = {"FanOn", "FanOff"};
  const std::vector<KnobStep> steps = {
      {true, 1, 0.8f, on},
      {true, 2, 1.0f, on},
      {true, 3, 1.25f, on},
      {true, 3, 1.25f, on},  // refused above 3
      {false, 2, 1.0f, on},
      {false, 1, 0.8f, on},
      {false, 0, 0.8f, onOff},
      {false, 0, 0.8f, onOff},  // refused below 0
      {true, 1, 0.8f, {"FanOn", "FanOff", "FanOn"}},
  };
  int i = 0;
  for (const KnobStep& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (step.up) {
      heater->TurnUp();
    } else {
      heater->TurnDown();
    }
    EXPECT_EQ(heaterNumber("HeaterMode"), step.mode);
    EXPECT_FLOAT_EQ(fan.pitch, step.pitch);
    EXPECT_EQ(clicks, step.clicks);
    EXPECT_TRUE(rotatedTo("Taxi/Heater/FanKnob", 0, 0, -40 * step.mode));
  }
}

TEST_F(CabinComfortTest, RecirculationLeverSlidesAlongItsOwnAxis) {
  const Vec3 start = object("Taxi/Heater/Lever")->localPosition();
  heater->RecirculationDamper();
  EXPECT_EQ(test::readField(*heater, "isRecirculation"), true);
  // The lever is turned a quarter about y: its own x points along the car's -z.
  const Vec3 moved = object("Taxi/Heater/Lever")->localPosition();
  EXPECT_NEAR(moved.x, start.x, 1e-5f);
  EXPECT_NEAR(moved.y, start.y, 1e-5f);
  EXPECT_NEAR(moved.z, start.z - 0.05f, 1e-5f);
  heater->RecirculationDamper();
  EXPECT_EQ(test::readField(*heater, "isRecirculation"), false);
  const Vec3 back = object("Taxi/Heater/Lever")->localPosition();
  EXPECT_NEAR(back.x, start.x, 1e-5f);
  EXPECT_NEAR(back.z, start.z, 1e-5f);
  EXPECT_TRUE(clicks.empty());
}

struct FanCase {
  const char* name;
  bool ignition;
  int speed;
  bool sounds;
};

class HeaterFan : public CabinComfortTest, public ::testing::WithParamInterface<FanCase> {};

TEST_P(HeaterFan, SoundsExactlyWhilePoweredAndRunning) {
  const FanCase& c = GetParam();
  if (c.ignition) ignitionOn();
  for (int i = 0; i < c.speed; ++i) heater->TurnUp();
  frames(1);
  EXPECT_EQ(sourceOn("Taxi/Heater/Fan"), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaterFan,
                         ::testing::Values(FanCase{"OffWithoutIgnition", false, 0, false},
                                           FanCase{"RunningWithoutIgnition", false, 2, false},
                                           FanCase{"OffWithIgnition", true, 0, false},
                                           FanCase{"Speed1", true, 1, true},
                                           FanCase{"Speed3", true, 3, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CabinComfortTest, FanFallsSilentWhenTheIgnitionGoesOffOrTheKnobReturnsToOff) {
  ignitionOn();
  heater->TurnUp();
  frames(1);
  ASSERT_TRUE(sourceOn("Taxi/Heater/Fan"));
  ignitionOff();
  frames(1);
  EXPECT_FALSE(sourceOn("Taxi/Heater/Fan"));
  car->Up();
  frames(1);
  EXPECT_TRUE(sourceOn("Taxi/Heater/Fan"));
  heater->TurnDown();
  frames(1);
  EXPECT_FALSE(sourceOn("Taxi/Heater/Fan"));
}

// ---- Interior heater: the fogged cabin glass ---------------------------------------------------

struct FogCase {
  const char* name;
  float startAlpha;  // the fog's opacity before the frames run
  bool ignition;
  float engineTemperature;  // °C
  int speed;
  bool recirculation;
  int frames;
  float alpha;  // after them
};

class CabinGlassFog : public CabinComfortTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(CabinGlassFog, ClearsWithAWarmEngineAndFogsWhileRecirculatingCold) {
  const FogCase& c = GetParam();
  test::writeField(*heater, "ColorA", c.startAlpha);
  setField("CurrentTemperature", c.engineTemperature);
  if (c.ignition) ignitionOn();
  for (int i = 0; i < c.speed; ++i) heater->TurnUp();
  if (c.recirculation) heater->RecirculationDamper();
  frames(c.frames);
  EXPECT_NEAR(heaterNumber("ColorA"), c.alpha, 1e-4f);
  expectGlass("CabinGlassFog", c.alpha, {0.6f, 0.7f, 0.8f, 1});
}

// Clearing at speed 1: 0.02 / 4 = 0.005 a frame; fogging: 0.02 / (4 × 0.5) = 0.01 a frame. The
// stopped engine cools by 0.1 °C a second, so 50 °C stays well above 45 and 40 °C below.
INSTANTIATE_TEST_SUITE_P(
    Cases, CabinGlassFog,
    ::testing::Values(
        FogCase{"Speed1Recirculating", 0.8f, true, 50, 1, true, 40, 0.8f - 40 * 0.005f},
        FogCase{"Speed2RecirculatingTwiceAsFast", 0.8f, true, 50, 2, true, 40, 0.8f - 40 * 0.010f},
        FogCase{"Speed3Recirculating", 0.8f, true, 50, 3, true, 40, 0.8f - 40 * 0.015f},
        FogCase{"Speed1FreshAir", 0.8f, true, 50, 1, false, 40, 0.8f - 40 * 0.005f},
        FogCase{"Speed2FreshAirAsSpeed1", 0.8f, true, 50, 2, false, 40, 0.8f - 40 * 0.005f},
        FogCase{"Speed3FreshAirAsSpeed1", 0.8f, true, 50, 3, false, 40, 0.8f - 40 * 0.005f},
        // 47 frames take it from 0.8 past 25.5 / 255 = 0.1, where it stops.
        FogCase{"StopsOnceCleared", 0.8f, true, 50, 3, true, 100, 0.8f - 47 * 0.015f},
        FogCase{"ColdEngineRecirculatingFogs", 0.4f, true, 40, 1, true, 20, 0.4f + 20 * 0.01f},
        FogCase{"ColdEngineFreshAirStays", 0.4f, true, 40, 1, false, 20, 0.4f},
        FogCase{"FanOffRecirculatingFogs", 0.4f, true, 50, 0, true, 20, 0.4f + 20 * 0.01f},
        FogCase{"FanOffFreshAirStays", 0.4f, true, 50, 0, false, 20, 0.4f},
        FogCase{"IgnitionOffRecirculatingFogs", 0.4f, false, 50, 2, true, 20, 0.4f + 20 * 0.01f},
        // 40 frames take it from 0.405 past 0.8, where it stops.
        FogCase{"FogStopsAtFogged", 0.405f, true, 40, 1, true, 100, 0.405f + 40 * 0.01f}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Scene data
// ------------------------------------------------------------------------------------

// The switches are wired to buttons and interaction lists by name.
TEST_F(CabinComfortTest, OperationsAreReachableByName) {
  for (const char* name : {"TurnOnWindwoHeater", "LiftUpWindowLUp", "LiftUpWindowLDown",
                           "LiftUpWindowRUp", "LiftUpWindowRDown"}) {
    ASSERT_NE(electrics->type().op(name), nullptr) << name;
  }
  electrics->type().op("LiftUpWindowRDown")->call(*electrics);
  EXPECT_TRUE(electricsFlag("RightWindowDown"));
  for (const char* name : {"TurnUp", "TurnDown", "RecirculationDamper"}) {
    ASSERT_NE(heater->type().op(name), nullptr) << name;
  }
  heater->type().op("TurnUp")->call(*heater);
  EXPECT_EQ(heaterNumber("HeaterMode"), 1);
}

bool mentions(const std::vector<std::string>& log, const std::string& text) {
  for (const std::string& line : log) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Wired to nothing, with time factors of 0: every switch and stage runs without touching a
// missing part or dividing by nothing, the glass keeps its opacity and the start names what is
// wrong.
TEST(CabinComfortUnwired, RunsAndSaysWhatIsWrong) {
  test::TaxiWorld world;
  auto scene = world.newScene();
  SceneObject& box = scene->createObject("Box");
  auto& electrics = world.add<MarcedesElectrics>(*scene, box);
  electrics.FreeFrozeTime = 0;
  electrics.WindowLiftingTime = 0;
  electrics.FrozenGlassValue = 153;
  auto& heater = world.add<MarcedesInteriorHeater>(*scene, box);
  heater.FreeFrozeTime = 0;
  heater.FrozenGlassValue = 102;
  world.engine.setScene(std::move(scene));
  world.frames(1);
  electrics.TurnOnWindwoHeater();
  electrics.LiftUpWindowLDown();
  electrics.LiftUpWindowRUp();
  heater.TurnUp();
  heater.RecirculationDamper();
  world.frames(10);
  heater.TurnDown();
  electrics.TurnOnWindwoHeater();
  world.frames(10);

  const std::vector<std::string>& log = world.engine.logLines();
  EXPECT_TRUE(mentions(log,
                       "Box#MarcedesElectrics: RearGlass is not set; the rear window's "
                       "frost is not drawn"));
  EXPECT_TRUE(mentions(log, "Box#MarcedesElectrics: WindowL is not set; that model does not move"));
  EXPECT_TRUE(mentions(log, "LifterRSource is not set; that sound stays silent"));
  EXPECT_TRUE(mentions(log,
                       "Box#MarcedesElectrics: FreeFrozeTime is 0.000000; it must be above "
                       "0 s, so the rear window neither clears nor frosts"));
  EXPECT_TRUE(mentions(log,
                       "Box#MarcedesElectrics: WindowLiftingTime is 0.000000; it must be "
                       "above 0 s, so the windows do not move"));
  EXPECT_TRUE(mentions(log,
                       "Box#MarcedesInteriorHeater: marcedesPowertrain is not set; the "
                       "heater never sees the ignition or the engine's warmth"));
  EXPECT_TRUE(mentions(log, "Box#MarcedesInteriorHeater: GlassMaterial is not set"));
  EXPECT_TRUE(mentions(log, "HeaterHandle is not set; that model does not move"));
  EXPECT_TRUE(mentions(log, "HeaterSource is not set; that sound stays silent"));
  EXPECT_TRUE(mentions(log,
                       "Box#MarcedesInteriorHeater: FreeFrozeTime is 0.000000; it must be "
                       "above 0 s, so the cabin glass neither clears nor fogs"));
  EXPECT_FLOAT_EQ(test::readNumber(electrics, "ColorA"), 0.6f);
  EXPECT_FLOAT_EQ(test::readNumber(electrics, "WindowLScale"), 1);
  EXPECT_FLOAT_EQ(test::readNumber(heater, "ColorA"), 0.4f);
  EXPECT_EQ(test::readNumber(heater, "HeaterMode"), 0);
}

}  // namespace
}  // namespace glowplug
