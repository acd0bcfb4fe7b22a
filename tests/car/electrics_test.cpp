// The taxi's electrics on the taxi as the game ships it (scenes/pieces/taxi.json, loaded through
// the scene loader onto a ground plane): the light switch, the reversing lights, the blinkers
// with their self-cancelling, the hazards, the stalk and the wipers, driven through the
// component's operations and the on-screen buttons. The engine runs at 50 frames a second, so
// frame k ends at game time k × 0.02 s; the test scene moves the blink and wiper timings off the
// frame grid so no phase lands exactly on a threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "car/car_parenter.h"
#include "car/marcedes_electrics.h"
#include "car/marcedes_powertrain.h"
#include "core/lamp_glow.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_element.h"
#include "engine/ui_touch_area.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

const std::string kDataDir = std::string(GLOWPLUG_SOURCE_DIR) + "/scenes";

// Blinks: lit while the time modulo 1 s lies in (0.25, 0.75). Wipers: 108 degrees per second
// out to 90 degrees and back, so the angles of the 0.02 s frames are not multiples of the
// 2.4 degrees a frame's return turns.
constexpr const char* kTaxiScene = R"({
  "layers": {"Default": 0, "Interactable": 6, "Ground": 7, "Car": 9},
  "objects": [
    {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"piece": "pieces/taxi.json", "name": "Taxi", "position": [0, 0.1, 0],
     "set": {".#MarcedesElectrics.BlinkerLengthTime": 0.5,
             ".#MarcedesElectrics.BlinkerDelayTime": 0.25,
             ".#MarcedesElectrics.WiperScaleTime": 0.9,
             "Lamps/HeadLights#Light.range": 25}}
  ]
})";

// The five lamps the hazards blink together.
const std::vector<const char*> kHazardLamps = {"BlinkerLeftLens", "BlinkerRightLens",
                                               "BlinkerLeftIndicator", "BlinkerRightIndicator",
                                               "HazardSwitchLamp"};

std::string at(double t) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", t);
  return text;
}

class TaxiElectricsTest : public ::testing::Test {
 protected:
  TaxiElectricsTest() {
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") clicks.push_back(e.data["clip"].get<std::string>());
    });
    engine.setScene(loadSceneFromText(engine, kTaxiScene, "electrics_test.json", kDataDir));
    electrics = object("Taxi")->component<MarcedesElectrics>();
    car = object("Taxi")->component<MarcedesPowertrain>();
    seat = object("Taxi/DriverZone")->component<CarParenter>();
    frames(1);
  }

  SceneObject* object(const std::string& path) const { return engine.scene()->find(path); }
  bool lit(const char* material) const {
    return dynamic_cast<Material*>(engine.scene()->findAsset(material))
        ->isKeywordEnabled(kEmissionKeyword);
  }
  Light& light(const char* name) const {
    return *object(std::string("Taxi/Lamps/") + name)->component<Light>();
  }
  bool sourceOn(const std::string& path) const {
    return object("Taxi/" + path)->component<AudioSource>()->enabled();
  }
  nlohmann::json field(const char* name) const { return test::readField(*electrics, name); }
  float angleZ(const char* path) const {
    return std::remainder(object(path)->localEulerAngles().z, 360.0f);
  }
  // Whether `path`'s local rotation is the Euler rotation (x, y, z) degrees.
  ::testing::AssertionResult rotatedTo(const char* path, float x, float y, float z) const {
    const Quat rotation = object(path)->localRotation();
    if (Quat::angle(rotation, Quat::euler(x, y, z)) < 0.05f) return ::testing::AssertionSuccess();
    const Vec3 e = rotation.eulerAngles();
    return ::testing::AssertionFailure() << path << " is at (" << e.x << ", " << e.y << ", " << e.z
                                         << "), expected (" << x << ", " << y << ", " << z << ")";
  }

  void frames(int n) { world.frames(n); }
  // Key in, then the ignition on: the engine stays off, the electrics have power.
  void ignitionOn() {
    car->Up();
    car->Up();
    frames(1);
    clicks.clear();
  }
  // The tilt layout steers from the device's sideways tilt (no settings panel in this scene);
  // the powertrain takes it in the next physics step.
  void steer(float tilt) {
    engine.input().acceleration.x = tilt;
    frames(2);
  }
  // Runs `n` frames and logs each change of `state`, which starts off: "on@0.26 off@0.76".
  std::string changes(int n, const std::function<bool()>& state) {
    std::string log;
    bool last = false;
    for (int i = 0; i < n; ++i) {
      frames(1);
      const bool now = state();
      if (now != last)
        log +=
            (log.empty() ? "" : " ") + std::string(now ? "on@" : "off@") + at(engine.time().time);
      last = now;
    }
    return log;
  }
  bool allHazardLamps(bool on) const {
    for (const char* lamp : kHazardLamps) {
      if (lit(lamp) != on) return false;
    }
    return true;
  }

  test::TaxiWorld world;
  Engine& engine = world.engine;
  MarcedesElectrics* electrics = nullptr;
  MarcedesPowertrain* car = nullptr;
  CarParenter* seat = nullptr;
  std::vector<std::string> clicks;  // one-shot clips, in the order played
};

// ---- Light switch ----------------------------------------------------------------------------

struct SwitchRow {
  int position;
  bool parking;   // cluster, tachometer, tail lights, taxi sign, glow box
  bool headlamp;  // headlight lenses and beam
  bool highBeam;  // the high-beam dashboard lamp
};

TEST_F(TaxiElectricsTest, LightSwitchStepsThroughFourPositionsWithoutTheIgnition) {
  const std::vector<SwitchRow> rows = {
      {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
  for (const SwitchRow& row : rows) {
    electrics->LightsOn();
    frames(1);
    SCOPED_TRACE("position " + std::to_string(row.position));
    EXPECT_EQ(field("LightsIndexator"), row.position);
    EXPECT_EQ(lit("ClusterBacklight"), row.parking);
    EXPECT_EQ(lit("TachometerBacklight"), row.parking);
    EXPECT_EQ(lit("TailLightLens"), row.parking);
    EXPECT_EQ(light("RearLights").enabled(), row.parking);
    EXPECT_EQ(lit("TaxiSign"), row.parking);
    EXPECT_EQ(object("Taxi/Cabin/Dashboard/GlowBox")->component<Light>()->enabled(), row.parking);
    EXPECT_EQ(lit("HeadlightLens"), row.headlamp);
    EXPECT_EQ(light("HeadLights").enabled(), row.headlamp);
    EXPECT_EQ(lit("HighBeamIndicator"), row.highBeam);
    EXPECT_TRUE(rotatedTo("Taxi/Cabin/Dashboard/LightSwitch", 0, 0, 30.0f * row.position));
    // Low beam keeps the scene's own beam until the switch first reaches high beam.
    EXPECT_FLOAT_EQ(light("HeadLights").range, row.highBeam ? 70 : 25);
  }
  EXPECT_FLOAT_EQ(light("HeadLights").intensity, 2.0f);
  EXPECT_FLOAT_EQ(light("HeadLights").spotAngle, 45);
  EXPECT_EQ(clicks, std::vector<std::string>(3, "SwitchClickOn"));

  // The fourth press is refused: no click, the knob stays.
  electrics->LightsOn();
  frames(1);
  EXPECT_EQ(field("LightsIndexator"), 3);
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Dashboard/LightSwitch", 0, 0, 90));

  // One down: low beam with the component's low-beam settings, the high-beam lamp dark.
  electrics->LightsOff();
  frames(1);
  EXPECT_EQ(field("LightsIndexator"), 2);
  EXPECT_FLOAT_EQ(light("HeadLights").intensity, 1.2f);
  EXPECT_FLOAT_EQ(light("HeadLights").range, 30);
  EXPECT_FLOAT_EQ(light("HeadLights").spotAngle, 70);
  EXPECT_TRUE(light("HeadLights").enabled());
  EXPECT_FALSE(lit("HighBeamIndicator"));
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Dashboard/LightSwitch", 0, 0, 60));

  // Down to off, then a refused press below off.
  electrics->LightsOff();
  electrics->LightsOff();
  electrics->LightsOff();
  frames(1);
  EXPECT_EQ(field("LightsIndexator"), 0);
  EXPECT_EQ(clicks.size(), 6u);
  for (const char* lamp : {"ClusterBacklight", "TailLightLens", "TaxiSign", "HeadlightLens"}) {
    EXPECT_FALSE(lit(lamp)) << lamp;
  }
  EXPECT_FALSE(light("HeadLights").enabled());
  EXPECT_FALSE(light("RearLights").enabled());
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Dashboard/LightSwitch", 0, 0, 0));
}

// ---- Reversing lights ------------------------------------------------------------------------

struct ReverseCase {
  const char* name;
  bool ignition;
  int shiftsUp;  // from park: 1 is reverse, 2 neutral
  int lightSwitch;
  bool lit;
};

class TaxiReversingLights : public TaxiElectricsTest,
                            public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(TaxiReversingLights, ShineExactlyInReverseWithTheIgnitionOn) {
  const ReverseCase& c = GetParam();
  if (c.ignition) ignitionOn();
  for (int i = 0; i < c.shiftsUp; ++i) car->ShiftUp();
  for (int i = 0; i < c.lightSwitch; ++i) electrics->LightsOn();
  frames(1);
  EXPECT_EQ(lit("ReversingLightLens"), c.lit);
  EXPECT_EQ(light("ReverseLights").enabled(), c.lit);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxiReversingLights,
                         ::testing::Values(ReverseCase{"ReverseLightsOff", true, 1, 0, true},
                                           ReverseCase{"ReverseHighBeam", true, 1, 3, true},
                                           ReverseCase{"ReverseIgnitionOff", false, 1, 2, false},
                                           ReverseCase{"Park", true, 0, 2, false},
                                           ReverseCase{"Neutral", true, 2, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Blinkers and hazards ----------------------------------------------------------------------

TEST_F(TaxiElectricsTest, HazardsBlinkAllFiveLampsWithoutTheIgnition) {
  electrics->Hazzards();
  EXPECT_EQ(changes(100, [this] { return allHazardLamps(true); }),
            "on@0.26 off@0.76 on@1.26 off@1.76");
  // Every frame all five lamps agree, and the relay ticks throughout.
  EXPECT_TRUE(allHazardLamps(lit("HazardSwitchLamp")));
  EXPECT_TRUE(sourceOn("Cabin/Dashboard/BlinkerRelay"));

  electrics->Hazzards();
  frames(30);  // into the lit half of the cycle
  EXPECT_TRUE(allHazardLamps(false));
  EXPECT_FALSE(sourceOn("Cabin/Dashboard/BlinkerRelay"));
  EXPECT_EQ(field("BlinkerTime"), 0.0f);
  EXPECT_EQ(clicks, std::vector<std::string>(2, "SwitchClickOn"));
}

TEST_F(TaxiElectricsTest, BlinkerSwitchedOnWithTheIgnitionOffWaitsForIt) {
  electrics->TurnOnLeftBlinker();
  EXPECT_EQ(changes(50, [this] { return lit("BlinkerLeftLens"); }), "");
  EXPECT_FALSE(sourceOn("Cabin/Dashboard/BlinkerRelay"));

  ignitionOn();  // frame 52, at 1.04 s
  std::string log = changes(75, [this] { return lit("BlinkerLeftLens"); });
  EXPECT_EQ(log, "on@1.26 off@1.76 on@2.26");
  EXPECT_TRUE(sourceOn("Cabin/Dashboard/BlinkerRelay"));
  // The left pair only: the dashboard lamp with the lenses, the right side and the hazard
  // switch dark.
  EXPECT_TRUE(lit("BlinkerLeftIndicator"));
  EXPECT_FALSE(lit("BlinkerRightLens"));
  EXPECT_FALSE(lit("BlinkerRightIndicator"));
  EXPECT_FALSE(lit("HazardSwitchLamp"));

  // The right blinker takes over from the left one.
  electrics->TurnOnRightBlinker();
  frames(1);
  EXPECT_FALSE(lit("BlinkerLeftLens"));
  EXPECT_TRUE(lit("BlinkerRightLens"));
  EXPECT_TRUE(lit("BlinkerRightIndicator"));
}

TEST_F(TaxiElectricsTest, BlinkerButtonsAreRefusedWhileTheHazardsAreOn) {
  electrics->TurnOnLeftBlinker();
  electrics->Hazzards();  // clears the left blinker
  EXPECT_EQ(clicks.size(), 2u);
  electrics->TurnOnLeftBlinker();
  electrics->TurnOnRightBlinker();
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(field("isLeftLights"), false);
  EXPECT_EQ(field("isRightLights"), false);
  EXPECT_EQ(field("isHazzardLights"), true);

  // With the hazards off again and the ignition on, nothing blinks: no blinker was left set.
  electrics->Hazzards();
  ignitionOn();
  EXPECT_EQ(changes(60, [this] { return lit("BlinkerLeftLens") || lit("BlinkerRightLens"); }), "");
}

struct CancelCase {
  const char* name;
  bool left;    // which blinker is switched on
  float tilt;   // steering: -1 full left to +1 full right
  bool seated;  // the driver sits in the car
  bool stays;
};

class TaxiBlinkerCancelling : public TaxiElectricsTest,
                              public ::testing::WithParamInterface<CancelCase> {};

// The wheel is turned first (seated, ignition on), then the driver's seat takes the case's state
// and the blinker goes on.
TEST_P(TaxiBlinkerCancelling, TurningTheWheelTheOtherWayThrowsTheStalkBack) {
  const CancelCase& c = GetParam();
  ignitionOn();
  seat->IsSeated = true;
  steer(c.tilt);
  seat->IsSeated = c.seated;
  if (c.left) {
    electrics->TurnOnLeftBlinker();
  } else {
    electrics->TurnOnRightBlinker();
  }
  frames(5);
  EXPECT_EQ(field(c.left ? "isLeftLights" : "isRightLights"), c.stays);
  const std::vector<std::string> expected =
      c.stays ? std::vector<std::string>{"SwitchClickOn"}
              : std::vector<std::string>{"SwitchClickOn", "SwitchClickOff"};
  EXPECT_EQ(clicks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaxiBlinkerCancelling,
    ::testing::Values(CancelCase{"LeftSteeredRight", true, 0.3f, true, false},
                      CancelCase{"LeftSteeredLeft", true, -0.3f, true, true},
                      CancelCase{"LeftSteeredSlightlyRight", true, 0.25f, true, true},
                      CancelCase{"RightSteeredLeft", false, -0.3f, true, false},
                      CancelCase{"RightSteeredRight", false, 0.3f, true, true},
                      CancelCase{"LeftSteeredRightNobodySeated", true, 0.3f, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Stalk -----------------------------------------------------------------------------------

struct StalkCase {
  const char* name;
  const char* presses;  // in order: L left blinker, R right blinker, W wipers, H hazards
  float y, z;           // expected local rotation (16, y, z)
};

// The presses as plain calls (U/D light switch up/down, L/R blinkers, W wipers, H hazards): a
// table of member-function pointers trips GCC's sanitizer with a false misaligned-this report.
void press(MarcedesElectrics& e, char button) {
  switch (button) {
    case 'U':
      return e.LightsOn();
    case 'D':
      return e.LightsOff();
    case 'L':
      return e.TurnOnLeftBlinker();
    case 'R':
      return e.TurnOnRightBlinker();
    case 'W':
      return e.TurnOnWipers();
    case 'H':
      return e.Hazzards();
  }
  ADD_FAILURE() << "no button " << button;
}

class TaxiStalk : public TaxiElectricsTest, public ::testing::WithParamInterface<StalkCase> {};

TEST_P(TaxiStalk, FollowsTheBlinkersAndTheWipers) {
  for (const char* button = GetParam().presses; *button; ++button) press(*electrics, *button);
  frames(1);
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Stalk", 16, GetParam().y, GetParam().z));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaxiStalk,
    ::testing::Values(StalkCase{"Rest", "", 0, 0}, StalkCase{"Left", "L", 0, 8},
                      StalkCase{"Right", "R", 0, -8}, StalkCase{"LeftThenOff", "LL", 0, 0},
                      StalkCase{"Wipers", "W", 10, 0}, StalkCase{"LeftAndWipers", "LW", 10, 8},
                      // The hazards clear the blinker before any frame saw it: the stalk
                      // stays at rest, and turns only for the wipers.
                      StalkCase{"HazardsAfterLeft", "LH", 0, 0},
                      StalkCase{"HazardsWithWipers", "RWH", 10, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The hazards are not on the stalk: once a frame has put it to the left, the hazards (which
// clear the blinker) leave it there.
TEST_F(TaxiElectricsTest, HazardsLeaveTheStalkWhereTheBlinkerPutIt) {
  electrics->TurnOnLeftBlinker();
  frames(1);
  electrics->Hazzards();
  frames(10);
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Stalk", 16, 0, 8));
  electrics->TurnOnWipers();
  frames(1);
  EXPECT_TRUE(rotatedTo("Taxi/Cabin/Stalk", 16, 10, 8));
}

// ---- Wipers ----------------------------------------------------------------------------------

TEST_F(TaxiElectricsTest, WipersSweepOnlyWithTheIgnitionOn) {
  electrics->TurnOnWipers();
  frames(20);
  EXPECT_NEAR(angleZ("Taxi/Wipers/Left"), 0, 1e-3);
  EXPECT_FALSE(sourceOn("Wipers"));

  ignitionOn();
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const double t = engine.time().time;
    const float expected = 120 * mathf::pingPong(static_cast<float>(t * 0.9), 0.75f);
    ASSERT_NEAR(field("WipersVector").get<float>(), expected, 0.01f) << "at " << at(t);
    ASSERT_TRUE(rotatedTo("Taxi/Wipers/Left", 30, 0, expected)) << "at " << at(t);
    ASSERT_TRUE(rotatedTo("Taxi/Wipers/Right", 30, 0, expected)) << "at " << at(t);
  }
  EXPECT_TRUE(sourceOn("Wipers"));

  // The ignition off mid-sweep: the wipers stop where they are and the motor falls silent.
  car->Down();
  frames(1);
  const float stopped = angleZ("Taxi/Wipers/Left");
  EXPECT_GT(stopped, 5);
  frames(50);
  EXPECT_FLOAT_EQ(angleZ("Taxi/Wipers/Left"), stopped);
  EXPECT_FALSE(sourceOn("Wipers"));
}

TEST_F(TaxiElectricsTest, WipersSwitchedOffRunBackToRestAt120DegreesPerSecond) {
  ignitionOn();  // at 0.04 s
  // The frame that ends at 0.54 s puts them at 120 × pingPong(0.486, 0.75) = 58.32 degrees.
  electrics->TurnOnWipers();
  frames(25);
  const float start = angleZ("Taxi/Wipers/Left");
  ASSERT_NEAR(start, 120 * mathf::pingPong(static_cast<float>(engine.time().time * 0.9), 0.75f),
              0.01f);
  electrics->TurnOnWipers();
  std::string log;
  float last = start;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    const float now = angleZ("Taxi/Wipers/Left");
    if (now != last) log += "-";
    last = now;
    EXPECT_NEAR(angleZ("Taxi/Wipers/Right"), now, 1e-3);
    EXPECT_TRUE(rotatedTo("Taxi/Wipers/Left", 30, 0, now));  // the tilt stays
  }
  // 58.32 degrees back at 2.4 degrees a frame: 25 frames, the last one passing rest.
  EXPECT_EQ(log, std::string(25, '-'));
  EXPECT_NEAR(last, start - 25 * 2.4f, 0.01f);
  EXPECT_LE(last, 0);
  EXPECT_FALSE(sourceOn("Wipers"));
}

// ---- On-screen buttons -------------------------------------------------------------------------

struct ButtonCase {
  const char* button;
  const char* flag;
  nlohmann::json value;
};

class TaxiElectricsButtons : public TaxiElectricsTest,
                             public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TaxiElectricsButtons, TapWorksTheSwitch) {
  const ButtonCase& c = GetParam();
  object("Taxi/DrivingControls")->setActive(true);
  SceneObject* button = object(std::string("Taxi/DrivingControls/") + c.button);
  ASSERT_NE(button, nullptr) << c.button;
  const Vec2 middle = button->component<Button>()->rect.center();
  engine.pointerDown(0, middle, nullptr);
  engine.pointerUp(0, middle);
  frames(1);
  EXPECT_EQ(field(c.flag), c.value);
  EXPECT_EQ(clicks, std::vector<std::string>{"SwitchClickOn"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxiElectricsButtons,
                         ::testing::Values(ButtonCase{"LightsUp", "LightsIndexator", 1},
                                           ButtonCase{"BlinkerLeft", "isLeftLights", true},
                                           ButtonCase{"Hazards", "isHazzardLights", true},
                                           ButtonCase{"BlinkerRight", "isRightLights", true},
                                           ButtonCase{"Wipers", "isWipers", true}),
                         [](const auto& test) { return std::string(test.param.button); });

TEST_F(TaxiElectricsTest, LightsDownButtonTakesTheSwitchBackOnePosition) {
  object("Taxi/DrivingControls")->setActive(true);
  electrics->LightsOn();
  electrics->LightsOn();
  const Vec2 middle = object("Taxi/DrivingControls/LightsDown")->component<Button>()->rect.center();
  engine.pointerDown(0, middle, nullptr);
  engine.pointerUp(0, middle);
  EXPECT_EQ(field("LightsIndexator"), 1);
}

// A loading screen or a backdrop: shown over everything, never beside a control.
bool coversTheScreen(const Rect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.width >= 1920 && r.y + r.height >= 1080;
}

// The switches sit clear of every other control a driver can see in the town and on the test
// track, whatever panel is showing: a tap meant for the key, the seat or the selector never
// lands on a light switch and the other way round. The look area lies under every control by
// design; the settings panel and the loading screen cover the screen while they show.
TEST(TaxiElectricsLayout, SwitchButtonsOverlapNoOtherControl) {
  const std::vector<std::string> switches = {"LightsDown", "LightsUp",     "BlinkerLeft",
                                             "Hazards",    "BlinkerRight", "Wipers"};
  for (const char* sceneName : {"Town", "TestTrack"}) {
    test::TaxiWorld world;
    SceneLibrary library(kDataDir);
    world.engine.setScene(library.load(world.engine, sceneName));
    Scene& scene = *world.engine.scene();
    SceneObject* controls = scene.find("Taxi/DrivingControls");
    SceneObject* settingsPanel = scene.find("Settings/Panel");
    for (const std::string& name : switches) {
      SceneObject* button = scene.find("Taxi/DrivingControls/" + name);
      ASSERT_NE(button, nullptr) << name;
      const Rect mine = button->component<Button>()->rect;
      for (Component* c : scene.components()) {
        const auto* other = dynamic_cast<const UIElement*>(c);
        if (!other || &other->object() == button || dynamic_cast<const TouchArea*>(c)) continue;
        if (settingsPanel && other->object().isChildOf(settingsPanel)) continue;
        const Rect r = other->rect;
        if (coversTheScreen(r)) continue;
        const bool overlaps = mine.x < r.x + r.width && r.x < mine.x + mine.width &&
                              mine.y < r.y + r.height && r.y < mine.y + mine.height;
        EXPECT_FALSE(overlaps) << sceneName << ": " << name << " overlaps "
                               << other->object().path() << " (" << c->type().name << ")";
      }
      EXPECT_TRUE(button->isChildOf(controls)) << name;
    }
  }
}

// ---- Missing references ------------------------------------------------------------------------

// Electrics wired to nothing: every switch and relay runs without touching a missing part, the
// hazards still blink (in the flag only) and the start names what is missing.
TEST(TaxiElectricsUnwired, RunsAndSaysWhatIsMissing) {
  test::TaxiWorld world;
  auto scene = world.newScene();
  SceneObject& box = scene->createObject("Box");
  auto& electrics = world.add<MarcedesElectrics>(*scene, box);
  electrics.BlinkerLengthTime = 0.5f;
  world.engine.setScene(std::move(scene));
  world.frames(1);
  for (const char* button = "UUUDHWHL"; *button; ++button) {
    press(electrics, *button);
    world.frames(3);
  }
  const std::vector<std::string>& log = world.engine.logLines();
  auto mentions = [&](const std::string& text) {
    for (const std::string& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("Box#MarcedesElectrics: marcedesPowertrain is not set")) << log.size();
  EXPECT_TRUE(mentions("carParenter is not set; the blinkers never cancel themselves"));
  EXPECT_TRUE(mentions("HeadLights is not set; that lamp stays dark"));
  EXPECT_TRUE(mentions("WiperL is not set; that model does not move"));
  EXPECT_TRUE(mentions("DashboardSource is not set; that sound stays silent"));
  EXPECT_EQ(test::readField(electrics, "LightsIndexator"), 2);
  EXPECT_EQ(test::readField(electrics, "isLeftLights"), true);
}

}  // namespace
}  // namespace glowplug
