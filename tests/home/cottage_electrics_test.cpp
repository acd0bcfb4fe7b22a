// The cottage's panel and the meterless room lights, run through the interaction targets of
// scenes/pieces/cottage_electrics.json on the real engine at 50 frames per second. At load the
// main breaker is on, every switch off and the load 0 kW.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/math.h"
#include "home/cottage_electrical_meter.h"
#include "home/simple_electrics.h"
#include "tests/home/water_fixture.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

using test::WaterScene;

constexpr const char* kBreaker = "MeterBox/Breaker";
constexpr const char* kCottageSwitch = "CottageSwitch";
constexpr const char* kGarageSwitch = "GarageSwitch";

std::unique_ptr<WaterScene> cottage(const WaterScene::Overrides& set = {}) {
  const nlohmann::json objects = {
      {{"piece", "pieces/cottage_electrics.json"}, {"set", nlohmann::json(set)}}};
  return std::make_unique<WaterScene>("CottageElectrics", objects);
}

CottageElectricalMeter& meterOf(const WaterScene& scene) {
  return *scene.at("MeterBox").component<CottageElectricalMeter>();
}

bool lit(const WaterScene& scene, const std::string& path) {
  return scene.at(path).component<Light>()->enabled();
}

// What the player sees of the panel: breaker, lit lamps (C cottage, G garage, both garage
// lights and the glow agreeing), load, hum, e.g. "on C 1kW hum".
std::string panel(const WaterScene& scene) {
  const CottageElectricalMeter& meter = meterOf(scene);
  std::string out = meter.MainIsOn ? "on" : "off";
  if (meter.enabled() != meter.MainIsOn) out += "(enabled?)";
  const bool cottageLit = lit(scene, "CottageLamp");
  if (cottageLit != meter.CottageLight->isKeywordEnabled("_EMISSION")) out += " C-glow?";
  if (cottageLit) out += " C";
  const bool west = lit(scene, "GarageLamps/West");
  const bool east = lit(scene, "GarageLamps/East");
  if (west != east || west != meter.GarageLight->isKeywordEnabled("_EMISSION")) out += " G?";
  if (west) out += " G";
  out += " " + std::to_string(static_cast<int>(meter.TargetKw)) + "kW";
  if (meter.Idle->enabled()) out += " hum";
  return out;
}

// Angle between an object's local rotation now and a remembered one, degrees.
float turnedBy(const SceneObject& object, Quat before) {
  return Quat::angle(before, object.localRotation());
}

// Frame by frame: actions at given frames, and each change of the panel logged with its frame.
struct Step {
  int frame;
  const char* target;
};

std::string run(WaterScene& scene, const std::vector<Step>& steps, int frames) {
  std::string log = panel(scene) + "@0";
  std::string last = panel(scene);
  const CottageElectricalMeter& meter = meterOf(scene);
  bool armed = meter.ProtectedOverload;
  for (int frame = 0; frame <= frames; ++frame) {
    for (const Step& step : steps) {
      if (step.frame == frame) scene.interact(step.target);
    }
    scene.frames(1);
    if (meter.ProtectedOverload != armed) {
      log += std::string(meter.ProtectedOverload ? " armed@" : " disarmed@") +
             std::to_string(frame + 1);
      armed = meter.ProtectedOverload;
    }
    if (panel(scene) != last) log += " " + panel(scene) + "@" + std::to_string(frame + 1);
    last = panel(scene);
  }
  return log;
}

// 3 kW arms a trip the next frame; with a drawn delay of 2 s (100 frames) it fires at frame 102:
// the handle turns back by 50 degrees, the lamps go dark, the load drops to 0 and the overload
// sound plays. The trip flag stays set until the breaker is thrown.
TEST(CottageMeter, BothLampsTripTheBreakerAfterTheDrawnDelay) {
  auto scene = cottage();
  scene->engine.random().queue(2.0);
  SceneObject& handle = scene->at(kBreaker);
  const Quat handleBefore = handle.localRotation();
  const std::string log = run(*scene, {{0, kCottageSwitch}, {1, kGarageSwitch}}, 200);
  EXPECT_EQ(log, "on 0kW@0 on C 1kW hum@1 armed@2 on C G 3kW hum@2 off 0kW@102");
  const CottageElectricalMeter& meter = meterOf(*scene);
  EXPECT_TRUE(meter.Cottage && meter.Garage) << "the switches stay where they were";
  EXPECT_FLOAT_EQ(meter.OverloadDelayTime, 2.0f);
  EXPECT_TRUE(meter.ProtectedOverload);
  EXPECT_NEAR(turnedBy(handle, handleBefore), 50, 1e-3);
  EXPECT_EQ(scene->takeSounds(),
            "CottageSwitchOn@CottageSwitch play:CottageMeterHum@MeterBox/Hum "
            "CottageSwitchOn@GarageSwitch CottageOverload@MeterBox/Breaker");
}

// Which loads arm a trip: only a load strictly above 2 kW does, and once armed the trip fires
// even when the load has dropped again before the delay ends.
struct LoadCase {
  const char* name;
  std::vector<Step> steps;
  bool trips;
};

TEST(CottageMeter, OnlyALoadAboveTwoKilowattsTrips) {
  const std::vector<LoadCase> cases = {
      {"cottage lamp alone, 1 kW", {{0, kCottageSwitch}}, false},
      {"garage lamps alone, exactly 2 kW", {{0, kGarageSwitch}}, false},
      {"both, 3 kW", {{0, kCottageSwitch}, {0, kGarageSwitch}}, true},
      {"both, then the cottage lamp off before the delay ends",
       {{0, kCottageSwitch}, {0, kGarageSwitch}, {10, kCottageSwitch}},
       true},
      {"both, then both off before the delay ends",
       {{0, kCottageSwitch}, {0, kGarageSwitch}, {10, kCottageSwitch}, {10, kGarageSwitch}},
       true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto scene = cottage();
    scene->engine.random().queue(1.0);  // the shortest delay: 50 frames
    run(*scene, c.steps, 200);
    const CottageElectricalMeter& meter = meterOf(*scene);
    EXPECT_EQ(!meter.MainIsOn, c.trips);
    EXPECT_EQ(meter.ProtectedOverload, c.trips);
    if (c.trips) {
      EXPECT_EQ(panel(*scene), "off 0kW");
    }
  }
}

// Throwing the breaker off and on while a trip is armed cancels it; with both lamps still on a
// new trip is armed the next frame with a new delay, and only that one fires.
TEST(CottageMeter, TogglingTheBreakerDisarmsAndTheNextFrameRearms) {
  auto scene = cottage();
  scene->engine.random().queue(2.0);  // first trip due at frame 101, 100 frames after arming
  scene->engine.random().queue(3.0);  // the re-armed one: 150 frames after frame 52
  const std::string log =
      run(*scene, {{0, kCottageSwitch}, {0, kGarageSwitch}, {50, kBreaker}, {51, kBreaker}}, 300);
  EXPECT_EQ(log,
            "on 0kW@0 armed@1 on C G 3kW hum@1 disarmed@51 off 0kW@51 armed@52 on C G 3kW hum@52 "
            "off 0kW@202");
  EXPECT_FLOAT_EQ(meterOf(*scene).OverloadDelayTime, 3.0f);
}

// A switch thrown with the breaker off clicks and turns its toggle but changes neither the lamp
// nor the load; the breaker then lights it. Switches turn 13 degrees, the handle 50.
TEST(CottageMeter, SwitchesRememberTheirPositionWhileTheBreakerIsOff) {
  auto scene = cottage();
  SceneObject& toggle = scene->at(kCottageSwitch);
  SceneObject& handle = scene->at(kBreaker);
  const Quat toggleOff = toggle.localRotation();
  const Quat handleOn = handle.localRotation();
  const std::string log = run(*scene, {{0, kBreaker}, {5, kCottageSwitch}, {10, kBreaker}}, 20);
  EXPECT_EQ(log, "on 0kW@0 off 0kW@1 on C 1kW hum@11");
  EXPECT_EQ(scene->takeSounds(),
            "CottageSwitchOff@MeterBox/Breaker CottageSwitchOn@CottageSwitch "
            "CottageSwitchOn@MeterBox/Breaker play:CottageMeterHum@MeterBox/Hum");
  EXPECT_NEAR(turnedBy(toggle, toggleOff), 13, 1e-3);
  EXPECT_NEAR(turnedBy(handle, handleOn), 0, 1e-3) << "off and on again";
  scene->interact(kCottageSwitch);
  EXPECT_NEAR(turnedBy(toggle, toggleOff), 0, 1e-3);
  EXPECT_EQ(panel(*scene), "on 0kW hum") << "the hum stops at the next frame";
  scene->frames(1);
  EXPECT_EQ(panel(*scene), "on 0kW");
}

// The drums, pointer and disk at the scene's reading of 2402.2 kWh.
TEST(CottageMeter, CounterPositionsAtTheStartingReading) {
  auto scene = cottage();
  CottageElectricalMeter& meter = meterOf(*scene);
  meter.UpdateTransforms();
  EXPECT_NEAR(meter.Angle0, 0.2, 1e-3);
  EXPECT_NEAR(meter.Angle1, 2, 1e-3);
  EXPECT_NEAR(meter.Angle2, 0.02, 1e-4);
  EXPECT_NEAR(meter.Angle3, 4.02, 1e-3);
  EXPECT_NEAR(meter.Angle4, 2.0002, 1e-4);
  EXPECT_NEAR(meter.PointerAngle, 360, 0.5);
  EXPECT_NEAR(meter.DiskAngle, -720, 1);
  const Vec3 tenths = scene->at("MeterBox/Counter/Tenths").localEulerAngles();
  const Quat expected = Quat::euler({0, 0, -360 * meter.Angle0});
  EXPECT_NEAR(Quat::angle(expected, scene->at("MeterBox/Counter/Tenths").localRotation()), 0, 1e-2)
      << tenths.z;
  EXPECT_NEAR(Quat::angle(Quat::euler({0, -720, 0}), scene->at("MeterBox/Disk").localRotation()), 0,
              1);
}

// With no load the counter stands still and the drums do not move; 1 kW for three seconds adds
// (3 s / 3) x (1 / 10) = 0.1 kWh, counted in full although a float near 2400 cannot hold each
// frame's share.
TEST(CottageMeter, CounterRunsOnlyUnderLoadAndCountsEveryFrame) {
  auto scene = cottage();
  CottageElectricalMeter& meter = meterOf(*scene);
  const Quat drum = scene->at("MeterBox/Counter/Tenths").localRotation();
  const float start = meter.UsedKwh;
  scene->frames(100);
  EXPECT_EQ(meter.UsedKwh, start);
  EXPECT_NEAR(Quat::angle(drum, scene->at("MeterBox/Counter/Tenths").localRotation()), 0, 1e-4);
  scene->interact(kCottageSwitch);
  scene->frames(150);
  EXPECT_NEAR(meter.UsedKwh, 2402.3, 3e-4);
  EXPECT_NEAR(meter.Angle0, 0.3, 1e-3);
}

// Each room light: one toggle turns it on with the on click, the second off with the off click,
// and the toggle is back where it started, with a turn about more than one axis too.
TEST(SimpleElectricsLights, EachSwitchTogglesItsLightAndComesBack) {
  struct Room {
    const char* op;
    const char* toggle;
    const char* lamp;
  };
  const std::vector<Room> rooms = {
      {"LightHall", "RoomLights/HallSwitch", "RoomLights/HallLamp"},
      {"LightBathroom", "RoomLights/BathroomSwitch", "RoomLights/BathroomLamp"},
      {"LightKitchen", "RoomLights/KitchenSwitch", "RoomLights/KitchenLamp"},
      {"LightRoom", "RoomLights/RoomSwitch", "RoomLights/RoomLamp"}};
  for (const nlohmann::json& turn : {nlohmann::json{-15, 0, 0}, nlohmann::json{20, 35, -10}}) {
    for (const Room& room : rooms) {
      SCOPED_TRACE(std::string(room.op) + " " + turn.dump());
      auto scene = cottage({{"RoomLights#SimpleElectrics.Switches", turn}});
      SceneObject& toggle = scene->at(room.toggle);
      const Quat before = toggle.localRotation();
      std::string log;
      for (int press = 0; press < 2; ++press) {
        scene->interact(room.toggle);
        scene->frames(1);
        log += std::string(lit(*scene, room.lamp) ? "lit " : "dark ");
        log += std::to_string(static_cast<int>(std::lround(turnedBy(toggle, before)))) + " ";
      }
      const Vec3 v{turn[0].get<float>(), turn[1].get<float>(), turn[2].get<float>()};
      const int expected =
          static_cast<int>(std::lround(Quat::angle(Quat::euler(v), Quat::identity())));
      EXPECT_EQ(log, "lit " + std::to_string(expected) + " dark 0 ");
      EXPECT_NEAR(turnedBy(toggle, before), 0, 1e-3);
      EXPECT_EQ(scene->takeSounds(), "CottageSwitchOn@RoomLights CottageSwitchOff@RoomLights");
      int litCount = 0;
      for (const Room& other : rooms) litCount += lit(*scene, other.lamp);
      EXPECT_EQ(litCount, 0);
    }
  }
}

// A meter with nothing wired: the scene's start says once what is missing, and it still switches
// without crashing.
TEST(CottageMeter, UnwiredMeterReportsAndStillSwitches) {
  const Registry& registry = test::gameRegistry();
  Engine engine(registry, nullptr);
  engine.targetFrameRate = 50;
  std::vector<std::string> lines;
  engine.onEvent([&](const Event& e) {
    if (e.type == "log") lines.push_back(e.data.value("line", ""));
  });
  auto scene = std::make_unique<Scene>(engine, "Bare");
  SceneObject& object = scene->createObject("Meter");
  auto& meter =
      scene->add<CottageElectricalMeter>(object, *registry.find("CottageElectricalMeter"));
  auto& lights = scene->add<SimpleElectrics>(object, *registry.find("SimpleElectrics"));
  meter.MainIsOn = true;
  engine.setScene(std::move(scene));
  engine.frame();
  const auto logged = [&](const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  EXPECT_EQ(logged("Meter#CottageElectricalMeter: Light3 is not set; that lamp casts no light"), 1);
  EXPECT_EQ(logged("Meter#CottageElectricalMeter: Idle is not set; that sound stays silent"), 1);
  EXPECT_EQ(logged("Meter#SimpleElectrics: RoomSwitch is not set; that toggle does not move"), 1);
  EXPECT_EQ(lines.size(), 10u + 9u) << "one line for each missing reference, no more";
  meter.Light1Enabler();
  meter.Light2Enabler();
  lights.LightHall();
  engine.random().queue(1.0);
  for (int i = 0; i < 80; ++i) engine.frame();
  EXPECT_FALSE(meter.MainIsOn) << "tripped";
  meter.CircruitBreaker();
  EXPECT_TRUE(meter.MainIsOn);
  EXPECT_FLOAT_EQ(meter.TargetKw, 3);
  EXPECT_TRUE(lights.Hall_On);
  EXPECT_FALSE(lines.empty());
}

}  // namespace
}  // namespace glowplug
