// The taxi's dashboard (odometer, warning lamps, needles), its engine, exhaust and gearbox
// sounds and the engine's animation under the bonnet, on a real taxi body with four wheels. The
// body floats (no ground, no gravity), so a speed given to it holds step after step. The engine
// runs at 50 frames a second: after the first frame each frame is one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

constexpr float kStep = 0.02f;
constexpr float kMaxRPM = 4800;
constexpr float kMinRPM = 300;

// The shared taxi with its dashboard, warning lamps, engine bay and sound figures; `mileage`
// is the scene's TraveledDistance.
std::string dashboardScene(double mileage = 0) {
  return test::TaxiScene(/*floating=*/true)
      .assets(R"({"materials": [{"name": "BatteryLamp"}, {"name": "HandbrakeLamp"},
                                {"name": "HotLamp"}, {"name": "FuelLamp"}]})")
      .body(R"({"angularDrag": 0})")
      .powertrain(R"({
        "EngineMinPitch": 0.6, "EngineMaxPitch": 2.2, "EngineMinVol": 0.3, "EngineMaxVol": 0.9,
        "ExhaustMinPitch": 0.5, "ExhaustMaxPitch": 1.7, "ExhaustMinVol": 0.2,
        "ExhaustMaxVol": 0.8, "WhiningMinPitch": 0.4, "WhiningMaxPitch": 1.4,
        "WhiningMinVol": 0.05, "WhiningMaxVol": 0.35,
        "EngineBlockRotate": 2, "EngineBlockTime": 3,
        "PointerTemperature": "Taxi/Dash/Temperature", "PointerOil": "Taxi/Dash/Oil",
        "PointerFuel": "Taxi/Dash/Fuel", "PointerSpeed": "Taxi/Dash/Speed",
        "PointerTachometer": "Taxi/Dash/Tachometer",
        "EngineBlock": "Taxi/Block", "EngineFan": "Taxi/Block/Fan",
        "IndicatorBattery": "BatteryLamp", "IndicatorHandbrake": "HandbrakeLamp",
        "IndicatorTemperature": "HotLamp", "IndicatorFuel": "FuelLamp",
        "Odometer": "Taxi/Dash/Odometer"})")
      .powertrain(nlohmann::json{{"TraveledDistance", mileage}}.dump())
      .children(R"([
        {"name": "Dash", "children": [
          {"name": "Temperature"}, {"name": "Oil"}, {"name": "Fuel"}, {"name": "Speed"},
          {"name": "Tachometer"},
          {"name": "Odometer", "components": [{"type": "TextLabel", "text": "3000"}]}]},
        {"name": "Block", "children": [{"name": "Fan"}]}])")
      .text();
}

class TaxiDashboardTest : public test::LoadedTaxiTest {
 protected:
  TaxiDashboardTest() {
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_played") played.push_back(e.data["object"].get<std::string>());
    });
  }

  void load(double mileage = 0) {
    loadTaxi(dashboardScene(mileage), "dashboard_test.json");
    throttle = object("Taxi/Throttle")->component<Slider>();
    odometer = object("Taxi/Dash/Odometer")->component<TextLabel>();
    played.clear();
  }
  bool lit(const char* lamp) const {
    return dynamic_cast<Material*>(engine.scene()->findAsset(lamp))
        ->isKeywordEnabled(kEmissionKeyword);
  }
  // The angle of a needle about its own z axis, checked to carry the fixed tilt about x.
  float needle(const char* name, float tilt = 16) const {
    const Quat rotation = object(std::string("Taxi/Dash/") + name)->localRotation();
    const float angle = std::remainder(rotation.eulerAngles().z, 360.0f);
    EXPECT_LT(Quat::angle(rotation, Quat::euler(tilt, 0, angle)), 0.01f) << name;
    return angle;
  }

  // Moves the floating car at `kmh` and lets the speed stage read it.
  void drive(float kmh) {
    body->setVelocity({0, 0, kmh / 3.6f});
    frames(2);
    ASSERT_NEAR(number("CurrentSpeed"), kmh, 0.01f);
  }
  void startEngine() {
    for (int i = 0; i < 3; ++i) car->Up();
    seconds(0.5);
    ASSERT_GT(car->CurrentRPM, kMinRPM);
  }
  void shiftTo(int gears) {
    while (car->Gears < gears) car->ShiftUp();
  }

  std::vector<std::string> played;  // objects whose main clip started, in order
  Slider* throttle = nullptr;
  TextLabel* odometer = nullptr;
};

// ---- Odometer ------------------------------------------------------------------------------

// At a step above 10 km/h the label shows "3" and then the reading rounded, halves to even.
TEST_F(TaxiDashboardTest, OdometerRoundsHalvesToEvenBehindAThree) {
  struct Case {
    double reading;  // after the step
    const char* text;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0.5,      "30"},
      {1.5,      "32"},
      {2.5,      "32"},
      {3.5,      "34"},
      {7.4,      "37"},
      {7.6,      "38"},
      {12345.5,  "312346"},
      {40000.5,  "340000"},
      {99999.5,  "3100000"},
  };
  // clang-format on
  load();
  drive(60);
  // What one step at this speed adds (the speed holds, so every step adds the same).
  car->TraveledDistance = 0;
  frames(1);
  const double stepDistance = car->TraveledDistance;
  ASSERT_NEAR(stepDistance, 60.0 * 0.02 / 3600 * 3, 1e-9);
  EXPECT_EQ(odometer->text(), "30");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    // The reading before the step that lands exactly on c.reading.
    double before = c.reading - stepDistance;
    while (before + stepDistance < c.reading) before = std::nextafter(before, 1e300);
    while (before + stepDistance > c.reading) before = std::nextafter(before, -1e300);
    ASSERT_EQ(before + stepDistance, c.reading);
    car->TraveledDistance = before;
    frames(1);
    ASSERT_EQ(car->TraveledDistance, c.reading);
    EXPECT_EQ(odometer->text(), c.text);
  }
}

// A taxi standing still shows its mileage from the first frame, whatever text the label had.
TEST_F(TaxiDashboardTest, OdometerShowsTheReadingFromTheStart) {
  struct Case {
    double mileage;
    const char* text;
  };
  const std::vector<Case> cases = {{0, "30"}, {2.5, "32"}, {187340, "3187340"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mileage);
    load(c.mileage);
    EXPECT_EQ(odometer->text(), c.text);
    seconds(1);
    EXPECT_EQ(odometer->text(), c.text);
  }
}

TEST_F(TaxiDashboardTest, OdometerStandsStillAtOrBelow10KmH) {
  load();
  car->TraveledDistance = 123.4;
  drive(9.5f);
  seconds(2);
  EXPECT_EQ(car->TraveledDistance, 123.4);
  EXPECT_EQ(odometer->text(), "30");  // as the start showed it
  drive(11);
  EXPECT_GT(car->TraveledDistance, 123.4);
  EXPECT_EQ(odometer->text(), "3123");
}

// The reading runs three times the distance driven, and keeps doing so at any mileage (a float
// reading stops taking the step's few metres somewhere past 16,000 km).
TEST_F(TaxiDashboardTest, OdometerKeepsCountingAtHighMileage) {
  for (double start : {0.0, 16000.0, 39999.8, 250000.0, 999999.0}) {
    SCOPED_TRACE(start);
    load();
    drive(72);
    car->TraveledDistance = start;
    seconds(10);
    // 72 km/h for 10 s is 0.2 km, shown as 0.6 km.
    EXPECT_NEAR(car->TraveledDistance - start, 0.6, 1e-4);
    EXPECT_EQ(odometer->text(),
              "3" + std::to_string(static_cast<long long>(std::nearbyint(start + 0.6))));
  }
}

// ---- Warning lamps -------------------------------------------------------------------------

TEST_F(TaxiDashboardTest, WarningLamps) {
  struct Case {
    const char* name;
    bool powered, handbrake;
    float temperature, rpm, fuel;
    bool handbrakeLamp, hotLamp, batteryLamp, fuelLamp;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"ignition off, all alarming", false, true,  100,  0,   2,    false, false, false, false},
      {"on, stopped, handbrake",     true,  true,  30,   0,   40,   true,  false, true,  false},
      {"on, handbrake released",     true,  false, 30,   0,   40,   false, false, true,  false},
      {"running at idle",            true,  false, 30,   800, 40,   false, false, false, false},
      {"just above idle - 30",       true,  false, 30,   730, 40,   false, false, false, false},
      {"below idle - 30",            true,  false, 30,   710, 40,   false, false, true,  false},
      {"92.9 °C",                    true,  false, 92.9f, 800, 40,  false, false, false, false},
      {"93.1 °C",                    true,  false, 93.1f, 800, 40,  false, true,  false, false},
      {"8 litres",                   true,  false, 30,   0,   8,    false, false, true,  false},
      {"7.99 litres",                true,  false, 30,   0,   7.99f, false, false, true, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    car->isPowered = c.powered;
    if (!c.handbrake) car->TurnOfHandbrake();
    car->CurrentTemperature = c.temperature;
    car->CurrentRPM = c.rpm;
    car->FuelTankCapacity = c.fuel;
    frames(1);
    EXPECT_EQ(lit("HandbrakeLamp"), c.handbrakeLamp);
    EXPECT_EQ(lit("HotLamp"), c.hotLamp);
    EXPECT_EQ(lit("BatteryLamp"), c.batteryLamp);
    EXPECT_EQ(lit("FuelLamp"), c.fuelLamp);
  }
}

// ---- Needles -------------------------------------------------------------------------------

// The expected angles are worked out from the values the step left; the engine is stopped.
TEST_F(TaxiDashboardTest, Needles) {
  struct Case {
    const char* name;
    bool powered;
    float temperature, fuel, oilPressure, kmh;
    int gears;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"ignition off",          false, 80, 30,   0.5f, 0,   0},
      {"on, cold engine",       true,  15, 32.5f, 0,   0,   0},
      {"on, warm, full tank",   true,  80, 65,   0.8f, 0,   0},
      {"100 km/h in drive",     true,  50, 20,   0,    100, 3},
      {"15 km/h in drive",      true,  50, 20,   0,    15,  3},
      {"25 km/h in neutral",    true,  50, 20,   0,    25,  2},
      {"15 km/h in reverse",    true,  50, 20,   0,    15,  1},
      {"100 km/h in reverse",   true,  50, 20,   0,    100, 1},
      {"off at 100 km/h",       false, 50, 20,   0,    100, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    car->isPowered = c.powered;
    car->CurrentTemperature = c.temperature;
    car->FuelTankCapacity = c.fuel;
    shiftTo(c.gears);
    drive(c.kmh);
    setField("OilPressure", c.oilPressure);
    frames(1);
    const float t = car->CurrentTemperature;
    const float speed = number("CurrentSpeed");
    EXPECT_NEAR(needle("Temperature"), c.powered && t > 20 ? (t - 20) / 120 * -103 : 0, 1e-3f);
    EXPECT_NEAR(needle("Oil"), number("OilPressure") * 82, 1e-3f);
    EXPECT_NEAR(needle("Fuel"), c.powered ? car->FuelTankCapacity / 65 * -103 : 0, 1e-3f);
    EXPECT_NEAR(needle("Speed"), speed > 20 && c.gears != 1 ? (speed - 20) / 200 * -286 : 0, 1e-3f);
  }
}

// The engine stalls at 900 rpm: the tachometer stays where it was until the engine runs again.
TEST_F(TaxiDashboardTest, TachometerFollowsARunningEngineAndStaysPutAfterAStall) {
  load();
  startEngine();
  seconds(1);
  EXPECT_NEAR(needle("Tachometer", 0), car->CurrentRPM / kMaxRPM * -118, 1e-3f);
  car->CurrentRPM = 900;
  frames(1);
  const float lastRunning = needle("Tachometer", 0);
  EXPECT_NEAR(lastRunning, car->CurrentRPM / kMaxRPM * -118, 1e-3f);
  car->FuelTankCapacity = 0;  // the next engine-speed stage stalls it
  seconds(1);
  EXPECT_EQ(car->CurrentRPM, 0);
  EXPECT_NEAR(needle("Tachometer", 0), lastRunning, 1e-3f);
  car->FuelTankCapacity = 40;
  car->Up();
  seconds(28.5);  // the dry tank's pumping start
  ASSERT_GT(car->CurrentRPM, kMinRPM);
  EXPECT_NEAR(needle("Tachometer", 0), car->CurrentRPM / kMaxRPM * -118, 1e-3f);
}

// With the coolant gone the temperature climbs fast but stays a number, and so does the needle.
TEST_F(TaxiDashboardTest, DryEngineTemperatureNeedleStaysANumber) {
  load();
  startEngine();
  car->CoolantCapacity = -0.02f;  // drained a little past empty
  for (int i = 0; i < 1500; ++i) {
    frames(1);
    const float angle = needle("Temperature");
    ASSERT_TRUE(std::isfinite(angle)) << "step " << i;
    ASSERT_TRUE(std::isfinite(car->CurrentTemperature)) << "step " << i;
  }
  EXPECT_TRUE(lit("HotLamp"));
  EXPECT_EQ(car->CurrentRPM, 0);  // overheated
}

// ---- Engine sounds -------------------------------------------------------------------------

TEST_F(TaxiDashboardTest, EngineAndExhaustFollowEngineSpeedAndThrottle) {
  for (float pedal : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(pedal);
    load();
    startEngine();
    seat->IsSeated = true;
    throttle->setValue(pedal);
    frames(3);
    const float f = car->CurrentRPM / kMaxRPM;
    AudioSource* engineSource = source("Engine");
    AudioSource* exhaust = source("Exhaust");
    EXPECT_NEAR(engineSource->pitch, 0.6f + (2.2f - 0.6f) * f, 1e-5f);
    EXPECT_NEAR(engineSource->volume, 0.3f + pedal * (0.9f - 0.3f), 1e-5f);
    EXPECT_NEAR(exhaust->pitch, 0.5f + (1.7f - 0.5f) * f, 1e-5f);
    EXPECT_NEAR(exhaust->volume, 0.2f + (0.8f - 0.2f) * f, 1e-5f);
  }
}

// A stopped engine leaves the sound settings as they were.
TEST_F(TaxiDashboardTest, StoppedEngineChangesNoSound) {
  load();
  source("Engine")->pitch = 0.123f;
  source("Whine")->volume = 0.456f;
  car->isPowered = true;
  seat->IsSeated = true;
  throttle->setValue(1);
  shiftTo(3);
  drive(40);
  seconds(1);
  EXPECT_EQ(source("Engine")->pitch, 0.123f);
  EXPECT_EQ(source("Whine")->volume, 0.456f);
  EXPECT_FALSE(source("Whine")->enabled());
}

// The whine: heard under throttle while the car moves in a driving position; reverse follows the
// road speed up to 26 km/h and ends 0.2 higher, the forward positions follow the engine speed.
TEST_F(TaxiDashboardTest, GearboxWhine) {
  struct Case {
    const char* name;
    int gears;
    float kmh, pedal;
    bool heard;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"reverse 15 km/h",      1, 15,  0.5f, true},
      {"reverse 30 km/h",      1, 30,  0.5f, true},
      {"drive 40 km/h",        3, 40,  0.5f, true},
      {"late drive 40 km/h",   4, 40,  1,    true},
      {"first held 20 km/h",   5, 20,  0.5f, true},
      {"drive, no throttle",   3, 40,  0,    false},
      {"neutral 40 km/h",      2, 40,  0.5f, false},
      {"park 40 km/h",         0, 40,  0.5f, false},
      {"drive 3 km/h",         3, 3,   0.5f, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    startEngine();
    seat->IsSeated = true;
    shiftTo(c.gears);
    throttle->setValue(c.pedal);
    drive(c.kmh);
    const float speedSeen = number("CurrentSpeed");  // stage 5 sees the last step's speed
    frames(1);
    AudioSource* whine = source("Whine");
    EXPECT_EQ(whine->enabled(), c.heard);
    if (!c.heard) continue;
    ASSERT_GT(car->CurrentRPM, kMinRPM);
    if (c.gears == 1) {
      const float s = std::min(speedSeen / 26, 1.0f);
      EXPECT_NEAR(whine->pitch, 0.4f + s * (1.4f + 0.2f - 0.4f), 1e-5f);
      EXPECT_NEAR(whine->volume, 0.05f + (0.35f - 0.05f) * s, 1e-5f);
    } else {
      const float f = std::min(car->CurrentRPM / kMaxRPM, 1.0f);
      EXPECT_NEAR(whine->pitch, 0.4f + f * (1.4f - 0.4f), 1e-5f);
      EXPECT_NEAR(whine->volume, 0.05f + (0.35f - 0.05f) * f, 1e-5f);
    }
  }
}

// Stages set the looping sources every step; none restarts while it stays enabled.
TEST_F(TaxiDashboardTest, LoopingSourcesStartOnceWhileEnabled) {
  load();
  startEngine();
  seat->IsSeated = true;
  shiftTo(3);
  throttle->setValue(0.5f);
  drive(40);
  const double engineStarted = startTime("Engine");
  const double whineStarted = startTime("Whine");
  seconds(3);
  const std::vector<std::string> expected = {"Taxi/Starter", "Taxi/Engine", "Taxi/Exhaust",
                                             "Taxi/Whine"};
  EXPECT_EQ(played, expected);
  EXPECT_TRUE(source("Engine")->isPlaying());
  EXPECT_TRUE(source("Whine")->isPlaying());
  EXPECT_EQ(startTime("Engine"), engineStarted);
  EXPECT_EQ(startTime("Whine"), whineStarted);
}

// ---- Engine animation ----------------------------------------------------------------------

TEST_F(TaxiDashboardTest, EngineRocksAndFanTurnsOnlyWhenRunningAndSeenFromOutside) {
  struct Case {
    const char* name;
    bool running, inZone;
  };
  const std::vector<Case> cases = {
      {"running, player away", true, false},
      {"running, player at the car", true, true},
      {"stopped", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    if (c.running) startEngine();
    seconds(0.3);
    seat->IsInZone = c.inZone;
    SceneObject* block = object("Taxi/Block");
    SceneObject* fan = object("Taxi/Block/Fan");
    block->setLocalEulerAngles({0, 0, 5});
    const float fanBefore = number("EngineFanRotate");
    const Quat fanPose = fan->localRotation();
    frames(10);
    if (c.running && !c.inZone) {
      EXPECT_NEAR(number("EngineFanRotate") - fanBefore, 10 * kStep * 720, 1e-2f);
      EXPECT_LT(Quat::angle(fan->localRotation(), Quat::euler(0, 0, number("EngineFanRotate"))),
                0.01f);
      const double phase = std::fmod(engine.time().time * 3, 2.0);
      const float expected = 2 * static_cast<float>(1 - std::fabs(phase - 1));
      EXPECT_NEAR(number("EngineBlockRotateValue"), expected, 1e-4f);
      EXPECT_LT(Quat::angle(block->localRotation(), Quat::euler(0, 0, expected)), 0.01f);
    } else {
      EXPECT_EQ(number("EngineFanRotate"), fanBefore);
      EXPECT_EQ(fan->localRotation(), fanPose);
      EXPECT_LT(Quat::angle(block->localRotation(), Quat::identity()), 1e-4f);
    }
  }
}

}  // namespace
}  // namespace glowplug
