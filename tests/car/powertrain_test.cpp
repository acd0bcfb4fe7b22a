// The taxi's powertrain on a real car: a 1,400 kg body on four wheel colliders over a road,
// stepped at 0.02 s. A script probe before the car sets up each step; the tables set the state
// the stage under test reads, run one step and compare what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui_slider.h"
#include "menus/airfield_setup.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

using test::readField;
using test::readNumber;
using test::writeField;

constexpr float kDt = 0.02f;
constexpr float kBrakeTorque = 500;
constexpr float kEngineTorque = 600;
constexpr float kSteerAngle = 35;
constexpr float kIdle = 750;
// Low enough for the lock-up rpm at 4.5 km/h in top gear (130) to keep the engine running.
constexpr float kMinRPM = 120;
constexpr float kMaxRPM = 4800;
constexpr float kMultiplier = 600;
constexpr float kDivider = 300;
constexpr float kFinalRatio = 3.5f;
constexpr float kWheelRadius = 0.32f;
const std::vector<float> kGearRatios = {3.2f, 2.0f, 1.4f, 1.0f, 3.0f};
const std::vector<float> kTorqueSpeeds = {4.0f, 2.5f, 1.6f, 1.2f, 3.5f};

// Rounding noise of a pose read back never prints as "-0.00".
double clean(float v) {
  return std::abs(v) < 1e-4f ? 0.0 : static_cast<double>(v);
}

std::string fixed3(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

// The taxi, in the shape the town's scene piece gives it, on a flat road or a slope; 25 steps
// settle it on its wheels.
struct Taxi : test::SteppedScene {
  explicit Taxi(float slopeGrade = 0) : SteppedScene(25) {
    world.engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") sounds.push_back(e.data["clip"].get<std::string>());
    });
    ground("Road", {200, 1, 400}, slopeGrade);
    build();
    // After the car in scene order, so it sees what the car's step wrote, before the world
    // steps.
    recorder = &stepProbe("Recorder", [this] {
      if (afterStep) afterStep(step);
    });
  }

  SceneObject& child(const char* name, SceneObject& parent) {
    return scene->createObject(name, &parent);
  }
  AudioSource* source(const char* name) {
    auto& s = add<AudioSource>(child(name, *carObject));
    s.playOnAwake = false;
    return &s;
  }
  AudioClip* clip(const char* name) {
    return &static_cast<AudioClip&>(
        scene->addAsset(std::make_unique<AudioClip>(name, 0.5, std::string(name) + ".ogg")));
  }
  WheelCollider* wheel(const char* name, Vec3 at) {
    SceneObject& w = child(name, *carObject);
    w.setLocalPosition(at);
    auto& wc = add<WheelCollider>(w);
    wc.radius = kWheelRadius;
    return &wc;
  }
  Slider* slider(const char* name) { return &add<Slider>(child(name, *panel)); }

  void build() {
    carObject = &scene->createObject("Taxi");
    carObject->setLocalPosition({0, 0.6f, 0});
    body = &add<Rigidbody>(*carObject);
    body->mass = 1400;
    auto& shell = add<BoxCollider>(*carObject);
    shell.size = {1.7f, 0.6f, 4.4f};
    shell.center = {0, 0.45f, 0};
    car = &add<MarcedesPowertrain>(*carObject);
    car->CarBody = body;
    car->WheelFL = wheel("WheelFL", {-0.75f, 0, 1.35f});
    car->WheelFR = wheel("WheelFR", {0.75f, 0, 1.35f});
    car->WheelRL = wheel("WheelRL", {-0.75f, 0, -1.35f});
    car->WheelRR = wheel("WheelRR", {0.75f, 0, -1.35f});
    car->WheelFL_mesh = &child("WheelFL_mesh", *carObject);
    car->WheelFR_mesh = &child("WheelFR_mesh", *carObject);
    car->WheelRL_mesh = &child("WheelRL_mesh", *carObject);
    car->WheelRR_mesh = &child("WheelRR_mesh", *carObject);
    car->CenterOfMass = &child("CenterOfMass", *carObject);
    car->CenterOfMass->setLocalPosition({0, 0.1f, 0.2f});
    car->SteeringWheel = &child("SteeringWheel", *carObject);
    car->GearStick = &child("GearStick", *carObject);
    car->HandbrakePedal = &child("HandbrakePedal", *carObject);
    car->HandbrakeHandle = &child("HandbrakeHandle", *carObject);
    car->AcceleratorPedal = &child("AcceleratorPedal", *carObject);
    car->BrakePedal = &child("BrakePedal", *carObject);
    car->Smoke = &child("Smoke", *carObject);
    car->DashboardSource = source("Dashboard");
    car->EngineSource = source("Engine");
    car->ExhaustSource = source("Exhaust");
    car->GearBoxWhining = source("Whining");
    car->StarterSource = source("Starter");
    car->GearShift = clip("GearShift");
    car->HandbrakeOn = clip("HandbrakeOn");
    car->VectorOfGearStick = {0, 0, 10};
    car->VectorOfHandbrake = {0, 0, -0.1f};
    car->VectorOfHandbrakeHandle = {0, 0.05f, 0};
    car->VectorOfAccelerator = {20, 0, 0};
    car->VectorOfBrake = {0, -0.05f, 0.1f};
    car->VectorIdleOfBrake = {0, 0, 0.2f};
    car->IdleRPM = kIdle;
    car->MinRPM = kMinRPM;
    car->MaxRPM = kMaxRPM;
    car->MultiplierRPM = kMultiplier;
    car->DividerRPM = kDivider;
    car->FinalGearRatio = kFinalRatio;
    car->GearRatios = kGearRatios;
    car->TorqueSpeeds = kTorqueSpeeds;
    car->EngineTorque = kEngineTorque;
    car->BrakeTorque = kBrakeTorque;
    car->SteerAngle = kSteerAngle;
    car->CurrentTemperature = 60;
    car->FuelTankCapacity = 50;
    car->FuelConsumption = 1e9f;
    car->OilCapacity = 5;
    car->OilDivider = 1e9f;
    car->CoolantCapacity = 1;
    car->EngineTemperatureMultiplier = 1e9f;
    car->EngineTemperatureDivider = 1;

    seat = &add<CarParenter>(child("DriverZone", *carObject));
    car->CarParenterScript = seat;
    setup = &add<AirfieldSetup>(scene->createObject("Settings"));
    car->AirfieldSetupScript = setup;
    panel = &scene->createObject("CarAxisPanel");
    car->Throttle_Pedal = slider("Throttle");
    car->Brake_Pedal = slider("Brake");
    car->Throttle_PedalAxis2 = slider("ThrottleArrows");
    car->Brake_PedalAxis2 = slider("BrakeArrows");
  }

  void sitIn(bool arrows) {
    seat->IsSeated = true;
    setup->isArrows = arrows;
  }
  // The pedals of the layout in use.
  void pedals(float throttle, float brake) {
    const bool arrows = setup->isArrows;
    (arrows ? car->Throttle_PedalAxis2 : car->Throttle_Pedal)->setValue(throttle);
    (arrows ? car->Brake_PedalAxis2 : car->Brake_Pedal)->setValue(brake);
  }
  // From a warm idle in park, seated with the arrows: handbrake off, drive, full throttle.
  void driveOffAtFullThrottle() {
    startAndSettle();
    running(kIdle);
    sitIn(true);
    car->TurnOfHandbrake();
    for (int i = 0; i < 3; ++i) car->ShiftUp();
    pedals(1, 0);
  }
  void steeringInput(float a) { world.engine.input().setAxis("CarSteeringAxis", a); }
  // Engine running with the ignition on: what a completed start leaves.
  void running(float rpm) {
    car->isPowered = true;
    car->CurrentRPM = rpm;
    writeField(*car, "IgnitionKey", 2);
    writeField(*car, "SteeringWheelLock", false);
  }
  std::vector<WheelCollider*> wheels() const {
    return {car->WheelFL, car->WheelFR, car->WheelRL, car->WheelRR};
  }
  std::string brakeTorques() const {
    std::vector<std::string> torques;
    for (WheelCollider* w : wheels()) torques.push_back(fixed3(w->brakeTorque));
    return joined(torques);
  }
  std::string joinedSounds() const { return joined(sounds); }

  test::Probe* recorder = nullptr;
  SceneObject* carObject = nullptr;
  SceneObject* panel = nullptr;
  Rigidbody* body = nullptr;
  MarcedesPowertrain* car = nullptr;
  CarParenter* seat = nullptr;
  AirfieldSetup* setup = nullptr;
  std::function<void(int)> afterStep;
  std::vector<std::string> sounds;
};

TEST(MarcedesPowertrain, StartHoldsTheCarWithHandbrakeAndParkLockAndPlacesTheCentreOfMass) {
  Taxi t;
  t.start();
  t.runSteps(1);
  const float held = kBrakeTorque * 10;
  EXPECT_EQ(t.brakeTorques(),
            fixed3(held) + " " + fixed3(held) + " " + fixed3(held) + " " + fixed3(held));
  const Vec3 com = t.body->centerOfMass();
  EXPECT_FLOAT_EQ(com.y, 0.1f);
  EXPECT_FLOAT_EQ(com.z, 0.2f);
  EXPECT_TRUE(readField(*t.car, "isHandbrake").get<bool>());
  EXPECT_TRUE(readField(*t.car, "Parking").get<bool>());
  EXPECT_TRUE(readField(*t.car, "SteeringWheelLock").get<bool>());
  EXPECT_FLOAT_EQ(readNumber(*t.car, "FirstGearSpeed"), 10);
}

// The arrows: right from the centre for 1 s, then left while still at full right, then let go,
// then left for 1.2 s, then right.
TEST(MarcedesPowertrain, ArrowsSweepInPointEightSecondsHoldFullRightCentreAndStopShortOfLeft) {
  Taxi t;
  t.startAndSettle();
  t.running(kIdle);
  t.sitIn(true);
  std::vector<float> axis;  // SteeringAxis after each step
  const int start = t.step;
  t.beforeStep = [&](int step) {
    const int s = step - start;  // 1-based step of the sequence
    if (s <= 50)
      t.steeringInput(1);
    else if (s <= 60)
      t.steeringInput(-1);
    else if (s <= 110)
      t.steeringInput(0);
    else if (s <= 170)
      t.steeringInput(-1);
    else
      t.steeringInput(1);
  };
  t.script->onFrameDo = [&](test::Probe&) {};
  for (int i = 0; i < 171; ++i) {
    t.runSteps(1);
    axis.push_back(t.car->steeringAxis());
  }
  // 0.8 s to full right: 40 steps of 0.025 (float sums may need a 41st, ending at most 1.025).
  const int firstFull = static_cast<int>(
      std::find_if(axis.begin(), axis.end(), [](float a) { return a >= 1; }) - axis.begin() + 1);
  EXPECT_TRUE(firstFull == 40 || firstFull == 41) << firstFull;
  EXPECT_NEAR(axis[19], 0.5f, 1e-5f);
  const float full = axis[static_cast<size_t>(firstFull - 1)];
  EXPECT_LE(full, 1 + kDt / 0.8f + 1e-6f);
  // Held there through the rest of the right input and the left input.
  for (int s = firstFull; s <= 60; ++s) EXPECT_EQ(axis[static_cast<size_t>(s - 1)], full) << s;
  // Let go: back at 1 per second, snapping to 0 once inside ±0.06.
  EXPECT_NEAR(axis[60], full - kDt, 1e-5f);
  EXPECT_NEAR(axis[84], full - 25 * kDt, 1e-4f);
  float lastNonZero = 1;
  int zeroAt = 0;
  for (int s = 61; s <= 110 && !zeroAt; ++s) {
    const float a = axis[static_cast<size_t>(s - 1)];
    if (a == 0)
      zeroAt = s;
    else
      lastNonZero = a;
  }
  ASSERT_NE(zeroAt, 0);
  EXPECT_GE(lastNonZero, 0.06f - 1e-5f);
  EXPECT_LT(lastNonZero, 0.08f + 1e-5f);
  EXPECT_EQ(axis[109], 0);
  // Left: never past -1, and it comes to rest just above it.
  float lowest = 0;
  for (int s = 111; s <= 170; ++s) lowest = std::min(lowest, axis[static_cast<size_t>(s - 1)]);
  EXPECT_GE(lowest, -1.0f);
  EXPECT_GT(lowest, -1 - 1e-6f);
  EXPECT_LT(lowest, -1 + kDt / 0.8f);
  EXPECT_NEAR(axis[169], lowest, 1e-6f);
  // Right input moves it back at once.
  EXPECT_NEAR(axis[170], axis[169] + kDt / 0.8f, 1e-5f);

  // The wheels and the steering wheel follow the axis.
  const float a = t.car->steeringAxis();
  EXPECT_FLOAT_EQ(t.car->WheelFL->steerAngle, kSteerAngle * a);
  EXPECT_FLOAT_EQ(t.car->WheelFR->steerAngle, kSteerAngle * a);
  const Quat expected = Quat::euler(16, 0, -540 * a);
  const Quat actual = t.car->SteeringWheel->localRotation();
  EXPECT_NEAR(std::abs(dot(expected, actual)), 1, 1e-5f);
}

// A value left below -1 by tilting stays where it is under the arrows while any input is held.
TEST(MarcedesPowertrain, ArrowsLeaveATiltValueBeyondFullLeftAloneWhileInputIsHeld) {
  Taxi t;
  t.startAndSettle();
  t.running(kIdle);
  t.sitIn(false);
  t.world.engine.input().acceleration = {-1.3f, -1, 0};
  t.runSteps(1);
  ASSERT_NEAR(t.car->steeringAxis(), -1.3f, 1e-6f);
  t.setup->isArrows = true;
  for (float input : {-1.0f, 1.0f, 0.5f}) {
    t.steeringInput(input);
    t.runSteps(3);
    EXPECT_NEAR(t.car->steeringAxis(), -1.3f, 1e-6f) << input;
  }
  t.steeringInput(0);
  t.runSteps(1);
  EXPECT_NEAR(t.car->steeringAxis(), -1.3f + kDt, 1e-5f);  // centring works
}

struct TiltCase {
  float accelerationX;
  float axis;
};

// Tilting steers in whole hundredths of a g (halves to the even hundredth), without a limit.
TEST(MarcedesPowertrain, TiltSteersInHundredthsOfAGAndPastOneGBeyondTheSteerAngle) {
  const TiltCase cases[] = {{0.5f, 0.5f},      {0.125f, 0.12f}, {0.375f, 0.38f},
                            {-0.125f, -0.12f}, {1.25f, 1.25f},  {-1.5f, -1.5f}};
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.accelerationX);
    Taxi t;
    t.startAndSettle();
    t.running(kIdle);
    t.sitIn(false);
    t.world.engine.input().acceleration = {c.accelerationX, -1, 0};
    t.steeringInput(1);  // the arrows' axis plays no part in this layout
    t.runSteps(1);
    EXPECT_NEAR(t.car->steeringAxis(), c.axis, 1e-6f);
    EXPECT_NEAR(t.car->WheelFL->steerAngle, kSteerAngle * c.axis, 1e-4f);
    EXPECT_NEAR(t.car->WheelFR->steerAngle, kSteerAngle * c.axis, 1e-4f);
  }
}

TEST(MarcedesPowertrain, SteeringLockAndAnEmptySeatIgnoreTheSteeringAndThePedals) {
  for (bool seated : {true, false}) {
    SCOPED_TRACE(seated ? "locked" : "nobody seated");
    Taxi t;
    t.startAndSettle();
    t.running(kIdle);
    if (seated) writeField(*t.car, "SteeringWheelLock", true);
    t.seat->IsSeated = seated;
    t.setup->isArrows = true;
    t.steeringInput(1);
    t.pedals(0.7f, 0.4f);
    t.runSteps(10);
    EXPECT_EQ(t.car->steeringAxis(), 0);
    EXPECT_EQ(t.car->WheelFL->steerAngle, 0);
    EXPECT_FLOAT_EQ(readNumber(*t.car, "ForwardAxis"), seated ? 0.7f : 0);
    EXPECT_FLOAT_EQ(readNumber(*t.car, "BrakeAxis"), seated ? 0.4f : 0);
  }
}

struct BrakeCase {
  const char* name;
  bool seated;
  bool releaseHandbrake;
  bool leavePark;  // selector to neutral
  float brakeFluid;
  float pedal;
  float before;  // every wheel's brake torque before the step, where the step may keep it
  std::string after;
};

// Who owns the brake torques: the handbrake and the park lock while either is on, else the
// pedal with the brake fluid, and nobody (0) when the seat is empty.
TEST(MarcedesPowertrain, BrakeTorqueBelongsToHandbrakeParkLockPedalOrNobody) {
  const std::string held = fixed3(kBrakeTorque * 10);
  const std::string z = fixed3(0);
  const auto all = [](const std::string& v) { return v + " " + v + " " + v + " " + v; };
  const BrakeCase cases[] = {
      {"empty seat, both released: all let go", false, true, true, 1, 1, 77, all(z)},
      {"empty seat, handbrake on: kept", false, false, true, 1, 1, 77,
       "77.000 77.000 " + held + " " + held},
      {"empty seat, park on: kept", false, true, false, 1, 1, 77,
       held + " " + held + " 77.000 77.000"},
      {"handbrake on: the pedal changes nothing", true, false, true, 1, 1, 77,
       "77.000 77.000 " + held + " " + held},
      {"park on: the pedal changes nothing", true, true, false, 1, 1, 77,
       held + " " + held + " 77.000 77.000"},
      {"no brake fluid: no braking", true, true, true, 0, 1, 77, all(z)},
      {"full fluid, full pedal", true, true, true, 1, 1, 77, all(fixed3(kBrakeTorque * 3))},
      {"half fluid, half pedal", true, true, true, 0.5f, 0.5f, 77,
       all(fixed3(0.5 * kBrakeTorque * 0.5 * 3))},
  };
  for (const BrakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    t.startAndSettle();
    if (c.releaseHandbrake) t.car->TurnOfHandbrake();
    if (c.leavePark) {
      t.car->ShiftUp();
      t.car->ShiftUp();
    }
    t.sitIn(false);
    t.pedals(c.pedal, c.pedal);
    t.car->BrakeFluidCapacity = c.brakeFluid;
    t.seat->IsSeated = c.seated;
    // Torques the holding brakes do not own start from a marker value.
    if (c.releaseHandbrake) t.car->WheelRL->brakeTorque = t.car->WheelRR->brakeTorque = c.before;
    if (c.leavePark) t.car->WheelFL->brakeTorque = t.car->WheelFR->brakeTorque = c.before;
    t.runSteps(1);
    EXPECT_EQ(t.brakeTorques(), c.after);
  }
}

struct EngineSpeedCase {
  const char* name;
  int gears;
  float speed;  // km/h of the previous step
  float rpm;
  float throttle;
  float temperature;
  bool powered;
  float expected;
};

// One step of the engine-speed stage: free revving, lock-up and idle-up in that order, then the
// decay. dt 0.02: free revving adds 96 rpm at full throttle, idle-up 12, the decay takes 6.
TEST(MarcedesPowertrain, EngineSpeedRevsLocksUpIdlesUpAndDecaysWithExactBoundaries) {
  const float lockUp50FirstGear =
      kFinalRatio * (50 / 0.1885f / (2 * kWheelRadius)) * kGearRatios[0];
  const EngineSpeedCase cases[] = {
      {"warm below idle: idle-up, decay", 0, 0, 700, 0, 60, true, 706},
      {"exactly at idle: decay only", 0, 0, kIdle, 0, 60, true, kIdle - 6},
      {"exactly 20 degrees counts as warm", 0, 0, 700, 0, 20, true, 706},
      {"just below 20 degrees: no idle-up", 0, 0, 700, 0, 19.99f, true, 694},
      {"free revving in park", 0, 0, 2000, 1, 60, true, 2090},
      {"free revving in neutral at speed", 2, 50, 2000, 0.5f, 60, true, 2042},
      {"free revving exactly at MaxRPM", 0, 0, kMaxRPM, 1, 60, true, kMaxRPM + 90},
      {"no free revving above MaxRPM", 0, 0, kMaxRPM + 1, 1, 60, true, kMaxRPM - 5},
      {"drive below 1 km/h revs freely", 3, 0.99f, 2000, 1, 60, true, 2090},
      {"drive at 1 km/h does not", 3, 1, 2000, 1, 60, true, 1994},
      {"drive above the lock-up speed follows the wheels", 3, 50, 900, 1, 60, true,
       lockUp50FirstGear},
      {"drive exactly at the lock-up speed: held as it is", 3, 10, 700, 0, 60, true, 700},
      {"park follows the wheels too, then idles up and decays", 0, 50, 900, 0, 60, true,
       lockUp50FirstGear - 6},
      {"ignition off: only the decay", 0, 0, 2000, 1, 60, false, 1994},
      {"exactly at MinRPM: not yet stalled", 0, 0, kMinRPM, 0, 10, true, kMinRPM - 6},
      {"below MinRPM: stalled", 0, 0, kMinRPM - 0.5f, 0, 10, true, 0},
  };
  for (const EngineSpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    t.startAndSettle();
    t.running(c.rpm);
    t.car->isPowered = c.powered;
    t.car->Gears = c.gears;
    t.car->CurrentTemperature = c.temperature;
    t.sitIn(false);
    t.pedals(c.throttle, 0);
    writeField(*t.car, "CurrentSpeed", c.speed);
    t.runSteps(1);
    EXPECT_NEAR(t.car->CurrentRPM, c.expected, 1e-3f);
  }
}

struct StallCase {
  const char* name;
  const char* field;
  nlohmann::json value;
};

// Any stall reason stops the engine at once and silences it, even well above MinRPM.
TEST(MarcedesPowertrain, EmptyTankOverheatingOrADestroyedEngineStallsItSilently) {
  const StallCase cases[] = {{"empty tank", "FuelTankCapacity", 0},
                             {"overheated", "isOverHeated", true},
                             {"destroyed", "isFullBroken", true}};
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    t.startAndSettle();
    t.running(2000);
    for (AudioSource* s : {t.car->EngineSource, t.car->ExhaustSource, t.car->GearBoxWhining}) {
      s->setEnabled(true);
    }
    t.car->Smoke->setActive(true);
    writeField(*t.car, c.field, c.value);
    t.sounds.clear();
    t.runSteps(1);
    EXPECT_EQ(t.car->CurrentRPM, 0);
    EXPECT_FALSE(t.car->EngineSource->enabled());
    EXPECT_FALSE(t.car->ExhaustSource->enabled());
    EXPECT_FALSE(t.car->GearBoxWhining->enabled());
    EXPECT_FALSE(t.car->Smoke->activeSelf());
    EXPECT_EQ(t.joinedSounds(), "");
  }
}

// Colder than 20 °C the engine gets no idle-up: it loses DividerRPM per second and stalls as it
// passes below MinRPM.
TEST(MarcedesPowertrain, ColdEngineAtIdleRunsDownAndStalls) {
  Taxi t;
  t.startAndSettle();
  t.running(kIdle);
  t.car->CurrentTemperature = 5;
  std::vector<float> rpm;
  for (int i = 0; i < 110; ++i) {
    t.runSteps(1);
    rpm.push_back(t.car->CurrentRPM);
  }
  EXPECT_NEAR(rpm[49], kIdle - kDivider, 0.05f);  // 1 s: 300 rpm lower
  // 750 - 6n reaches MinRPM (120) exactly after 105 steps; at MinRPM the engine no longer counts
  // as running but is not below it either, so one more decay; stalled in the step after.
  EXPECT_NEAR(rpm[104], kMinRPM, 0.05f);
  EXPECT_NEAR(rpm[105], kMinRPM - 6, 0.05f);
  EXPECT_EQ(rpm[106], 0);
}

struct GearboxCase {
  const char* name;
  int gears;
  float speed;  // km/h of the previous step
  int gearBefore;
  float rpm;
  bool broken;
  float torque;  // both rear wheels afterwards
  int gearAfter;
  float firstGearSpeed;
};

// Throttle 0.5. Standing cases (3 km/h) keep the rpm as set less the step's decay of 6, so the
// shift points are crossed by the rpm given; the cases above the lock-up speed take the rpm from
// the wheels, which does not matter for their torque.
TEST(MarcedesPowertrain, GearboxDrivesAndShiftsPerSelectorPositionAndSpeedOnceAStep) {
  const auto T = [](int gear, float x) { return 0.5f * kTorqueSpeeds[gear] * x; };
  const float e = kEngineTorque;
  const GearboxCase cases[] = {
      {"reverse below 26", 1, 3, 1, 1500, false, T(1, -e), 4, 2},
      {"reverse at 25.9", 1, 25.9f, 4, 1500, false, T(4, -e), 4, 2},
      {"reverse at 26: forward torque", 1, 26, 4, 1500, false, T(4, e), 4, 10},
      {"reverse rolling at 30: forward torque", 1, 30, 4, 1500, false, T(4, e), 4, 10},
      {"drive, gear 0, 2400 rpm: one upshift", 3, 3, 0, 2400, false, T(0, e), 1, 4.5f},
      {"drive, gear 0, 5000 rpm: still one upshift", 3, 3, 0, 5000, false, T(0, e), 1, 4.5f},
      {"drive, gear 2, 2400 rpm: up to 3", 3, 3, 2, 2400, false, T(2, e), 3, 4.5f},
      {"drive, gear 3, 2400 rpm: no higher gear", 3, 3, 3, 2400, false, T(3, e), 3, 4.5f},
      {"drive, just above 2300 after the decay", 3, 3, 1, 2306.5f, false, T(1, e), 2, 4.5f},
      {"drive, 2300 after the decay: no shift", 3, 3, 1, 2306, false, T(1, e), 1, 4.5f},
      {"drive, gear 1, 1000 after the decay: no shift", 3, 3, 1, 1006, false, T(1, e), 1, 4.5f},
      {"drive, gear 1, below 1000: down to 0", 3, 3, 1, 1005.5f, false, T(1, e), 0, 4.5f},
      {"drive, gear 0, below 1000: stays", 3, 3, 0, 900, false, T(0, e), 0, 4.5f},
      {"drive after reverse: down from 4", 3, 3, 4, 900, false, T(4, e), 3, 4.5f},
      {"drive, damaged engine: 80 %", 3, 3, 1, 1500, true, T(1, e * 0.8f), 1, 4.5f},
      {"late shifts, gear 1, 4700 rpm: up", 4, 3, 1, 4700, false, T(1, e), 2, 4.5f},
      {"late shifts, gear 1, 2400 rpm: stays", 4, 3, 1, 2400, false, T(1, e), 1, 4.5f},
      {"late shifts, gear 2, 2200 rpm: down", 4, 3, 2, 2200, false, T(2, e), 1, 4.5f},
      {"late shifts, damaged: 80 %", 4, 3, 1, 2400, true, T(1, e * 0.8f), 1, 4.5f},
      {"first held at 34.9", 5, 34.9f, 2, 1500, false, T(0, e), 0, 4.5f},
      {"first held at 35: reversed", 5, 35, 2, 1500, false, T(0, -e), 0, 4.5f},
      {"first held at 36: reversed", 5, 36, 2, 1500, false, T(0, -e), 0, 4.5f},
      {"first held, damaged, 29.9", 5, 29.9f, 2, 1500, true, T(0, e * 0.8f), 0, 4.5f},
      {"first held, damaged, 30: reversed", 5, 30, 2, 1500, true, T(0, -e), 0, 4.5f},
      {"first held, damaged, 31: reversed", 5, 31, 2, 1500, true, T(0, -e), 0, 4.5f},
  };
  for (const GearboxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    t.startAndSettle();
    t.running(c.rpm);
    t.sitIn(false);
    t.pedals(0.5f, 0);
    t.car->Gears = c.gears;
    writeField(*t.car, "Parking", false);
    writeField(*t.car, "CurrentGear", c.gearBefore);
    writeField(*t.car, "isBrokenEngine", c.broken);
    writeField(*t.car, "CurrentSpeed", c.speed);
    t.runSteps(1);
    EXPECT_FLOAT_EQ(t.car->WheelRL->motorTorque, c.torque);
    EXPECT_FLOAT_EQ(t.car->WheelRR->motorTorque, c.torque);
    EXPECT_EQ(readField(*t.car, "CurrentGear").get<int>(), c.gearAfter);
    EXPECT_FLOAT_EQ(readNumber(*t.car, "FirstGearSpeed"), c.firstGearSpeed);
  }
}

struct NoDriveCase {
  const char* name;
  int gears;
  bool parking;
  bool powered;
  float rpm;
  float torqueAfter;
};

// No drive in park, with the ignition off or with the engine stopped; neutral keeps what the
// wheels had.
TEST(MarcedesPowertrain, ParkIgnitionOffAndAStoppedEngineGiveNoDriveAndNeutralKeepsIt) {
  const NoDriveCase cases[] = {{"park", 0, true, true, 1500, 0},
                               {"ignition off", 3, false, false, 1500, 0},
                               {"engine stopped", 3, false, true, 0, 0},
                               {"neutral keeps the torque", 2, false, true, 1500, 123}};
  for (const NoDriveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    t.startAndSettle();
    t.running(c.rpm);
    t.car->isPowered = c.powered;
    t.sitIn(false);
    t.pedals(1, 0);
    t.car->Gears = c.gears;
    writeField(*t.car, "Parking", c.parking);
    t.car->WheelRL->motorTorque = t.car->WheelRR->motorTorque = 123;
    t.runSteps(1);
    EXPECT_FLOAT_EQ(t.car->WheelRL->motorTorque, c.torqueAfter);
    EXPECT_FLOAT_EQ(t.car->WheelRR->motorTorque, c.torqueAfter);
  }
}

// Up through all six positions and back: every move clicks and turns the lever one notch; past
// either end nothing happens at all.
TEST(MarcedesPowertrain, SelectorMovesOnePositionAtATimeAndIsSilentAtItsLimits) {
  Taxi t;
  t.startAndSettle();
  const auto leverZ = [&] {  // degrees, in (-180, 180]
    float z = std::round(t.car->GearStick->localEulerAngles().z * 10) / 10;
    if (z > 180) z -= 360;
    return z + 0.0f;
  };
  std::string log;
  const auto record = [&](const char* op) {
    t.sounds.clear();
    t.car->WheelRL->motorTorque = t.car->WheelRR->motorTorque = 50;
    if (op[6] == 'U')
      t.car->ShiftUp();
    else
      t.car->ShiftDown();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s:%d lever=%g park=%d front=%g rear=%g sound=%s\n", op,
                  t.car->Gears, static_cast<double>(leverZ()),
                  readField(*t.car, "Parking").get<bool>() ? 1 : 0,
                  static_cast<double>(t.car->WheelFL->brakeTorque),
                  static_cast<double>(t.car->WheelRL->motorTorque), t.joinedSounds().c_str());
    log += buf;
  };
  record("Shift Down");  // already in park
  for (int i = 0; i < 6; ++i) record("Shift Up");
  for (int i = 0; i < 6; ++i) record("Shift Down");
  EXPECT_EQ(log,
            "Shift Down:0 lever=0 park=1 front=5000 rear=50 sound=\n"
            "Shift Up:1 lever=10 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Up:2 lever=20 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Up:3 lever=30 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Up:4 lever=40 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Up:5 lever=50 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Up:5 lever=50 park=0 front=0 rear=50 sound=\n"
            "Shift Down:4 lever=40 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Down:3 lever=30 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Down:2 lever=20 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Down:1 lever=10 park=0 front=0 rear=0 sound=GearShift\n"
            "Shift Down:0 lever=0 park=1 front=5000 rear=0 sound=GearShift\n"
            "Shift Down:0 lever=0 park=1 front=5000 rear=50 sound=\n");
}

TEST(MarcedesPowertrain, HandbrakeHoldsTheRearWheelsAndMovesPedalAndHandleOnlyOnAChange) {
  Taxi t;
  t.startAndSettle();
  const auto state = [&] {
    char buf[160];
    const Vec3 pedal = t.car->HandbrakePedal->localPosition();
    const Vec3 handle = t.car->HandbrakeHandle->localPosition();
    std::snprintf(buf, sizeof buf, "on=%d rear=%g pedal.z=%.2f handle.y=%.2f sound=%s",
                  readField(*t.car, "isHandbrake").get<bool>() ? 1 : 0,
                  static_cast<double>(t.car->WheelRR->brakeTorque), clean(pedal.z), clean(handle.y),
                  t.joinedSounds().c_str());
    t.sounds.clear();
    return std::string(buf);
  };
  t.sounds.clear();
  t.car->TurnOnHandbrake();  // already on
  EXPECT_EQ(state(), "on=1 rear=5000 pedal.z=0.00 handle.y=0.00 sound=");
  t.car->TurnOfHandbrake();
  EXPECT_EQ(state(), "on=0 rear=0 pedal.z=0.10 handle.y=0.05 sound=GearShift");
  t.car->TurnOfHandbrake();
  EXPECT_EQ(state(), "on=0 rear=0 pedal.z=0.10 handle.y=0.05 sound=");
  t.car->TurnOnHandbrake();
  EXPECT_EQ(state(), "on=1 rear=5000 pedal.z=0.00 handle.y=0.00 sound=HandbrakeOn");
}

TEST(MarcedesPowertrain, PedalModelsFollowThePedals) {
  Taxi t;
  t.startAndSettle();
  t.running(kIdle);
  t.sitIn(true);
  t.pedals(0.5f, 0.11f);
  t.runSteps(1);
  EXPECT_NEAR(t.car->AcceleratorPedal->localEulerAngles().x, 10, 1e-3f);
  EXPECT_FLOAT_EQ(t.car->BrakePedal->localPosition().z, 0.1f);  // pressed
  t.pedals(0.5f, 0.1f);
  t.runSteps(1);
  EXPECT_FLOAT_EQ(t.car->BrakePedal->localPosition().z, 0.2f);  // at rest up to 0.1
}

// With the handbrake on the wheel models stay put; released, each takes its wheel's pose as the
// step finds it (the world steps after the car's stages).
TEST(MarcedesPowertrain, WheelModelsFollowTheWheelsOnlyWithTheHandbrakeReleased) {
  Taxi t;
  t.startAndSettle();
  const std::vector<SceneObject*> meshes = {t.car->WheelFL_mesh, t.car->WheelFR_mesh,
                                            t.car->WheelRL_mesh, t.car->WheelRR_mesh};
  const std::vector<WheelCollider*> wheels = t.wheels();
  std::vector<float> offsets;  // per wheel, distance of the model from the wheel's pose
  t.afterStep = [&](int) {
    offsets.clear();
    for (size_t i = 0; i < 4; ++i) {
      Vec3 p;
      Quat r;
      wheels[i]->getWorldPose(p, r);
      offsets.push_back((meshes[i]->position() - p).length());
    }
  };
  t.runSteps(1);
  for (float d : offsets) EXPECT_GT(d, 0.1f);  // the models stayed at the car's origin
  t.car->TurnOfHandbrake();
  t.runSteps(1);
  for (float d : offsets) EXPECT_LT(d, 1e-4f);
}

// From a warm idle in park: release the handbrake, select drive, full throttle. The car pulls
// away, the gearbox climbs through the gears one at a time and the speed follows the body.
TEST(MarcedesPowertrain, DrivesAwayInDriveShiftingUpOneGearAtATime) {
  Taxi t;
  t.driveOffAtFullThrottle();
  std::string gears = "0";
  float topSpeed = 0;
  float bodySpeed = 0;  // km/h as the step found it
  t.beforeStep = [&](int) { bodySpeed = t.body->velocity().length() * 3.6f; };
  for (int i = 0; i < 1500; ++i) {
    t.runSteps(1);
    const std::string gear = std::to_string(readField(*t.car, "CurrentGear").get<int>());
    if (gear != std::string(1, gears.back())) gears += gear;
    topSpeed = std::max(topSpeed, t.car->currentSpeed());
    ASSERT_NEAR(t.car->currentSpeed(), bodySpeed, 1e-4f) << i;
  }
  EXPECT_EQ(gears, "0123");
  EXPECT_GT(topSpeed, 60);
  EXPECT_GT(t.car->CurrentRPM, kMinRPM);
}

// The engine speed comes from the front-left wheel's turning. A taxi wired without that wheel,
// or with a radius not above 0, says so once and drives away on the rear wheels with the engine
// keeping the speed it had as it moved off: every figure a number and the engine unharmed.
TEST(MarcedesPowertrain, WithoutAFrontLeftWheelToFollowTheEngineKeepsItsSpeed) {
  struct Case {
    const char* name;
    std::function<void(MarcedesPowertrain&)> miswire;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no front-left wheel", [](MarcedesPowertrain& car) { car.WheelFL = nullptr; },
       "Taxi#MarcedesPowertrain: WheelFL is not set; the engine cannot follow the wheels"},
      {"radius 0", [](MarcedesPowertrain& car) { car.WheelFL->radius = 0; },
       "Taxi#MarcedesPowertrain: WheelFL has a radius of 0.000000; it must be above 0 m, so the "
       "engine cannot follow the wheels"},
      {"negative radius", [](MarcedesPowertrain& car) { car.WheelFL->radius = -0.3f; },
       "Taxi#MarcedesPowertrain: WheelFL has a radius of -0.300000; it must be above 0 m, so the "
       "engine cannot follow the wheels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Taxi t;
    c.miswire(*t.car);
    t.driveOffAtFullThrottle();
    float topSpeed = 0;
    float rpmHalfway = 0;
    for (int i = 0; i < 250; ++i) {
      t.runSteps(1);
      topSpeed = std::max(topSpeed, t.car->currentSpeed());
      ASSERT_TRUE(std::isfinite(t.car->CurrentRPM)) << i;
      ASSERT_TRUE(std::isfinite(t.car->CurrentTemperature)) << i;
      if (i == 125) rpmHalfway = t.car->CurrentRPM;
    }
    EXPECT_GT(topSpeed, 20);
    EXPECT_GT(t.car->CurrentRPM, kIdle);  // what the throttle gave it before the car moved
    EXPECT_LT(t.car->CurrentRPM, kMaxRPM);
    EXPECT_EQ(t.car->CurrentRPM, rpmHalfway);
    EXPECT_FALSE(readField(*t.car, "isFullBroken").get<bool>());
    EXPECT_FALSE(readField(*t.car, "isBrokenEngine").get<bool>());
    const auto& log = t.world.engine.logLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                              return line.find("cannot follow the wheels") != std::string::npos;
                            }),
              1);
    EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end());
  }
}

// Left in neutral with the handbrake off on a 10 % slope: held by the pedal while seated, it
// rolls once the seat is empty.
TEST(MarcedesPowertrain, LeavingTheSeatInNeutralWithoutHandbrakeLetsTheCarRoll) {
  Taxi t(0.1f);
  t.start();
  t.runSteps(50);
  ASSERT_LT(t.body->velocity().length(), 0.05f);
  t.sitIn(true);
  t.car->TurnOfHandbrake();
  t.car->ShiftUp();
  t.car->ShiftUp();
  t.pedals(0, 1);
  t.runSteps(50);
  EXPECT_LT(t.body->velocity().length(), 0.05f);
  t.seat->IsSeated = false;
  t.runSteps(1);
  EXPECT_EQ(t.brakeTorques(), "0.000 0.000 0.000 0.000");
  t.runSteps(100);
  EXPECT_GT(t.car->currentSpeed(), 3);
}

// Reverse selected while the car runs backwards down a slope at 30 km/h: the rear wheels get
// forward torque, which brakes the run.
TEST(MarcedesPowertrain, ReverseRollingFastDownASlopeGetsForwardTorque) {
  Taxi t(0.1f);
  t.start();
  t.runSteps(50);
  t.running(1500);
  t.sitIn(true);
  t.car->TurnOfHandbrake();
  t.car->ShiftUp();
  t.pedals(0.5f, 0);
  t.body->setVelocity(t.carObject->forward() * (-30 / 3.6f));
  t.runSteps(1);  // the speed stage sees 30 km/h
  t.runSteps(1);
  EXPECT_GT(t.car->currentSpeed(), 26);
  EXPECT_GT(t.car->WheelRL->motorTorque, 0);
  // The step before still saw the car standing, took it for a reverse start and left gear
  // index 4.
  EXPECT_FLOAT_EQ(t.car->WheelRL->motorTorque, 0.5f * kTorqueSpeeds[4] * kEngineTorque);
}

}  // namespace
}  // namespace glowplug
