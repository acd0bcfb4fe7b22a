// The town's clock in a small scene of its own: the sun, a sun light, the birds, the lanterns,
// the glow materials, two clocks and a telephone for the spooky call, run by the real frame loop
// at one physics step per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "taxi/phone_processing_unit.h"
#include "tests/support/game_registry.h"
#include "world/day_cycle.h"

namespace glowplug {
namespace {

// Each test builds a Town, adjusts it, and calls start(), which hands the scene to the engine and
// runs the first frame. From there a test either lets time run, counting frames as steps of kStep
// seconds, or sets DayLength to kFrozen and puts CycleTime at chosen hours with stepAt(). Results
// are read from the clock's public values, its reflected fields, the wired objects' active state,
// the materials' emission keyword and the telephone. Whatever the first frame depends on, such as
// the device hour or the television's state, has to be set before start().
constexpr float kStep = 0.02f;
constexpr float kFrozen = std::numeric_limits<float>::infinity();  // a DayLength that stops time

// The CycleTime whose RealTime is `hours` in float, exactly where one exists (every bound of the
// windows has one), so boundaries are hit on the dot.
float cycleFor(float hours) {
  // The division rounds, so multiplying the quotient by 24 again can miss `hours` by a bit; the
  // loop then tries neighbouring floats.
  float c = hours / 24.0f;
  for (int i = 0; i < 64 && c * 24.0f != hours; ++i) {
    // Moves to the adjacent float, up when the product is too small and down when it is too large.
    // The targets 2 and -1 lie outside the day's 0 to 1, so there is a direction to go even from 0
    // or 1. If no float fits, the search would swing between two neighbours, and the limit of 64
    // ends it.
    c = std::nextafter(c, c * 24.0f < hours ? 2.0f : -1.0f);
  }
  // Hours without an exact float get the plain quotient, which is close enough for values inside a
  // window.
  return c * 24.0f == hours ? c : hours / 24.0f;
}

// Compares floats exactly, which works because the bounds here and the hours in the case tables
// are the same literals. A new window bound belongs in this list too, or stepAt() will not insist
// on hitting it exactly.
bool isWindowBound(float hours) {
  for (float bound :
       {0.0f, 2.972f, 3.0f, 4.0f, 6.0f, 7.0f, 7.2f, 7.3f, 14.0f, 16.2f, 16.3f, 23.0f, 24.0f}) {
    if (hours == bound) return true;
  }
  return false;
}

// Members are initialised in this order: the engine needs the registry, and the scene needs the
// engine. The engine's listener captures `this`, so a Town must stay where it was built.
struct Town {
  const Registry& registry = test::gameRegistry();
  Engine engine{registry, [](Engine& e, const std::string& name) {
                  return std::make_unique<Scene>(e, name);
                }};
  std::unique_ptr<Scene> building = std::make_unique<Scene>(engine, "Town");
  // Taken while `building` still owns the scene; moving the unique_ptr in start() does not change
  // the address, so tests use this pointer before and after.
  Scene* scene = building.get();
  DayCycle* clock = nullptr;
  PhoneProcessingUnit* phone = nullptr;
  Light* sun = nullptr;
  SceneObject *sparrows, *crow, *lanterns, *subwoofer, *tv, *hourNeedle, *minuteNeedle, *hourX,
      *minuteX, *phoneSpeaker;
  Material *lanternGlow, *trafficF, *trafficR, *trafficH, *windows;
  std::vector<std::string> log;  // activations of the birds and lanterns, in order

  Town() {
    engine.targetFrameRate = 50;  // one physics step per frame
    SceneObject& pivot = object("Sun");
    clock = &add<DayCycle>(pivot);
    sun = &add<Light>(object("SunLight"));
    sparrows = &object("Sparrows");
    crow = &object("Crow");
    lanterns = &object("Lanterns");
    subwoofer = &object("Subwoofer");
    tv = &object("TV_Screen");
    hourNeedle = &object("HourNeedle");
    minuteNeedle = &object("MinuteNeedle");
    hourX = &object("H_UkraineClock");
    minuteX = &object("M_UkraineClock");
    lanternGlow = &material("Lanterns");
    trafficF = &material("TrafficF");
    trafficR = &material("TrafficR");
    trafficH = &material("TrafficH");
    windows = &material("Windows");
    SceneObject& telephone = object("Phone");
    phone = &add<PhoneProcessingUnit>(telephone);
    phoneSpeaker = &object("Speaker", &telephone);
    phoneSpeaker->setActive(false);
    phone->PhoneSpeaker = phoneSpeaker;
    phone->FirstCallWaitTime = 1000;  // keep the developer out of the way

    clock->DayLength = 240;  // ten seconds a game hour
    // Sets the ramp rate: one step moves a light by 0.02 / 10 = 0.002.
    clock->LightUpdate = 10;
    // The six levels all differ, so a ramp tested against another quantity's level would stop at
    // the wrong value. The night levels end at 0.3 and the day levels begin at 0.9, which leaves
    // 0.5 free to move either way.
    clock->MinIntensityAmbient = 0.2f;
    clock->MinIntensityReflection = 0.3f;
    clock->MinIntensitySun = 0.1f;
    clock->MaxIntensityAmbient = 1.0f;
    clock->MaxIntensityReflection = 0.9f;
    clock->MaxIntensitySun = 1.2f;
    clock->SunLight = sun;
    clock->Sparrows = sparrows;
    clock->Crow = crow;
    clock->Lanterns = lanterns;
    clock->Subwoofer = subwoofer;
    clock->TV_Screen = tv;
    clock->HourNeedle = hourNeedle;
    clock->MinuteNeedle = minuteNeedle;
    clock->H_UkraineClock = hourX;
    clock->M_UkraineClock = minuteX;
    clock->LanternsMaterial = lanternGlow;
    clock->TrafficLight_F = trafficF;
    clock->TrafficLight_R = trafficR;
    clock->TrafficLight_H = trafficH;
    clock->WindowLights = windows;
    clock->PhoneProccesor = phone;
    engine.onEvent([this](const Event& e) {
      if (e.type != "object_activated" && e.type != "object_deactivated") return;
      const std::string path = e.data["object"].get<std::string>();
      // The telephone and its speaker switch for reasons of their own, and their entries would
      // upset the exact order the log is compared with.
      if (path == "Speaker" || path.starts_with("Phone")) return;
      log.push_back((e.type == "object_activated" ? "+" : "-") + path);
    });
  }

  // Works only before start(), which empties `building`; the same holds for material() and add().
  SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
    return building->createObject(name, parent);
  }
  Material& material(const std::string& name) {
    return static_cast<Material&>(building->addAsset(std::make_unique<Material>(name)));
  }
  template <class T>
  T& add(SceneObject& o) {
    // The component type is looked up by its registered name, so T has to be in the game registry.
    return building->add<T>(o, *registry.find(T::kTypeName));
  }

  // Moves the scene into the engine, leaving `building` null, then runs a frame that makes two
  // physics steps: the priming one and its own.
  void start() {
    engine.setScene(std::move(building));
    engine.frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // With the clock stopped: one step at exactly `hours`.
  void stepAt(float hours) {
    // DayLength must already be kFrozen: at 240 the step itself would add 0.002 hours and carry
    // the clock past the bound.
    clock->CycleTime = cycleFor(hours);
    engine.frame();
    // Only on a bound does the last bit decide which window holds, so other hours are not checked
    // for exactness.
    if (isWindowBound(hours)) {
      EXPECT_EQ(clock->RealTime, hours) << "not on the bound";
    }
  }
  // Reads a field through the clock's type description, which reaches values that tests cannot
  // name directly. The name must be a registered field.
  float hidden(const char* field) const {
    return clock->type().field(field)->get(*clock).get<float>();
  }
  bool hiddenFlag(const char* field) const {
    return clock->type().field(field)->get(*clock).get<bool>();
  }
  static bool glows(const Material* m) { return m->isKeywordEnabled("_EMISSION"); }
};

float angleBetween(Quat a, Quat b) {
  return Quat::angle(a, b);
}

// ---- Start and rate ------------------------------------------------------------------------

TEST(DayCycleClock, StartsAtTheDeviceHourAndRunsADayInDayLengthSeconds) {
  for (int hour : {0, 9, 14, 22}) {
    Town town;
    town.engine.deviceHour = hour;
    town.start();  // the first frame runs the priming step and its own
    // Two steps are 0.04 s of a 240 s day, and 0.04 / 240 * 24 gives the 0.004 hours expected
    // below.
    const float twoSteps = 2 * kStep / 240.0f;
    EXPECT_FLOAT_EQ(town.clock->CycleTime, static_cast<float>(hour) / 24.0f + twoSteps) << hour;
    EXPECT_NEAR(town.clock->RealTime, static_cast<float>(hour) + 0.004f, 1e-4f) << hour;
    // Ten seconds of game time make one game hour.
    town.frames(500);
    EXPECT_NEAR(town.clock->RealTime, static_cast<float>(hour) + 1.004f, 1e-3f) << hour;
  }
}

// The town's own day of 2880 s, counted in physics steps of 0.02 s up to the step that wraps:
// midnight comes DayLength seconds after midnight and half of it after noon, to within that one
// step (the wrap waits for CycleTime to pass 1).
TEST(DayCycleClock, MidnightComesAfterExactlyTheRestOfDayLength) {
  struct Case {
    int startHour;
    double secondsToMidnight;
  };
  const std::vector<Case> cases = {{0, 2880}, {12, 1440}, {18, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startHour);
    Town town;
    town.clock->DayLength = 2880;
    town.engine.deviceHour = c.startHour;
    town.start();
    int steps = 2;  // the first frame runs the priming step and its own
    // The wrap sets CycleTime to exactly 0, which ends the loop; a start at midnight has already
    // moved off 0 in its first two steps. The longest case needs about 144000 steps, so a clock
    // that never wraps stops at the cap and fails the upper bound.
    while (town.clock->CycleTime != 0.0 && steps < 200000) {
      town.frames(1);
      ++steps;
    }
    // Rounded because 0.02 has no exact binary form; 2880 s gives 144000 steps, 1440 s gives 72000
    // and 720 s gives 36000.
    const long dayEnd = std::lround(c.secondsToMidnight / town.engine.time().fixedDeltaTime);
    EXPECT_GE(steps, dayEnd);
    EXPECT_LE(steps, dayEnd + 1);
  }
}

// After the two starting steps the clock reads about 23.004, just past the end of the windows'
// evening glow at 23, while the lanterns burn on until 24.
TEST(DayCycleClock, StartingAtElevenAtNightHasTheLanternsOnAndTheWindowsDark) {
  Town town;
  town.engine.deviceHour = 23;
  town.start();
  EXPECT_GT(town.clock->RealTime, 23.0f);
  EXPECT_LT(town.clock->RealTime, 23.01f);
  EXPECT_TRUE(town.lanterns->activeSelf());
  EXPECT_TRUE(Town::glows(town.lanternGlow));
  EXPECT_FALSE(Town::glows(town.windows));
}

TEST(DayCycleClock, WrapsOnlyAboveOneAndReportsJustOver24ForThatStep) {
  Town town;
  town.start();
  const float increment = kStep / 240.0f;
  // Half a step before the end, so the next step lands half a step beyond 1. RealTime is then
  // about 24.001, taken before the wrap, while CycleTime is already back at 0.
  town.clock->CycleTime = 1.0f - increment / 2;
  // Midway between the night and day levels, so a ramp in either direction would show.
  town.scene->renderSettings.ambientIntensity = 0.5f;
  town.frames(1);
  EXPECT_EQ(town.clock->CycleTime, 0.0f);
  EXPECT_GT(town.clock->RealTime, 24.0f);
  EXPECT_LT(town.clock->RealTime, 24.01f);
  // No window holds just above 24: no ramp, lanterns off, the subwoofer instead of the birds.
  EXPECT_EQ(town.scene->renderSettings.ambientIntensity, 0.5f);
  EXPECT_FALSE(town.lanterns->activeSelf());
  EXPECT_TRUE(town.subwoofer->activeSelf());
  EXPECT_FALSE(town.crow->activeSelf());
  // The sun uses the wrapped value: straight down.
  EXPECT_LT(angleBetween(town.clock->object().localRotation(), Quat::euler(-90, 0, 0)), 0.01f);
  town.frames(1);
  EXPECT_FLOAT_EQ(town.clock->CycleTime, increment);
  EXPECT_NEAR(town.clock->RealTime, 0.002f, 1e-5f);
  EXPECT_TRUE(town.lanterns->activeSelf());
  EXPECT_TRUE(town.crow->activeSelf());

  // Exactly 1 is not past the end of the day.
  town.clock->DayLength = kFrozen;
  // Time is frozen, so the value stays exactly 1 and shows that the wrap needs more than 1, not 1
  // itself.
  town.clock->CycleTime = 1.0f;
  town.frames(1);
  EXPECT_EQ(town.clock->CycleTime, 1.0f);
  EXPECT_EQ(town.clock->RealTime, 24.0f);
}

TEST(DayCycleClock, SetTimeDayJumpsToTenToTenAndTheLightsRampFromTheNightLevels) {
  Town town;
  town.engine.deviceHour = 0;
  // The lights begin at their night levels, where the falling ramp rests. The steps in start()
  // therefore leave them alone, and the whole change measured later comes from the one step after
  // the jump.
  town.scene->renderSettings.ambientIntensity = 0.2f;
  town.sun->intensity = 0.1f;
  town.start();
  ASSERT_TRUE(town.lanterns->activeSelf());
  town.clock->type().op("SetTimeDay")->call(*town.clock);
  // 0.41 of a day is 9.84 hours; the following step adds 0.002, hence 9.842.
  EXPECT_EQ(town.clock->CycleTime, 0.41);
  town.frames(1);
  EXPECT_NEAR(town.clock->RealTime, 9.842f, 1e-3f);
  EXPECT_TRUE(town.sparrows->activeSelf());
  EXPECT_FALSE(town.lanterns->activeSelf());
  EXPECT_FALSE(Town::glows(town.trafficF));
  // One step of the ordinary rate, no jump: 0.02 s / LightUpdate 10.
  EXPECT_NEAR(town.scene->renderSettings.ambientIntensity, 0.202f, 1e-6f);
  EXPECT_NEAR(town.sun->intensity, 0.102f, 1e-6f);
}

// ---- The windows of the day, at their bounds -----------------------------------------------

TEST(DayCycleStages, EveryWindowAtItsBoundsAndJustInside) {
  // Falls heads for the Min levels, Rises for the Max levels, and None leaves the lights as they
  // are.
  enum Ramp { None, Falls, Rises };
  struct Case {
    float hours;
    Ramp ramp;
    bool sparrows, crow, lanterns, windows;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0.0f,    None,  false, false, false, false},  // exactly midnight matches nothing
      {0.01f,   Falls, false, true,  true,  false},
      {2.99f,   Falls, false, true,  true,  false},
      {3.0f,    Falls, false, false, true,  false},
      {6.0f,    Falls, false, false, true,  false},
      {6.01f,   Falls, false, false, true,  true},
      {7.0f,    Falls, false, false, true,  true},
      {7.01f,   Falls, true,  false, true,  true},
      {7.19f,   Falls, true,  false, true,  true},
      {7.2f,    None,  true,  false, false, true},
      {7.21f,   Rises, true,  false, false, true},
      {7.29f,   Rises, true,  false, false, true},
      {7.3f,    Rises, true,  false, false, false},
      {13.99f,  Rises, true,  false, false, false},
      {14.0f,   Rises, false, false, false, false},
      {16.2f,   Rises, false, false, false, false},
      {16.21f,  Rises, false, false, true,  false},
      {16.3f,   None,  false, false, true,  false},
      {16.31f,  Falls, false, false, true,  true},
      {22.99f,  Falls, false, false, true,  true},
      {23.0f,   Falls, false, false, true,  false},
      {23.99f,  Falls, false, false, true,  false},
      {24.0f,   None,  false, false, false, false},
  };
  // clang-format on
  Town town;
  // One Town serves all cases, as each step places the clock anew and the switches follow the
  // current hour.
  town.start();
  town.clock->DayLength = kFrozen;
  for (const Case& c : cases) {
    RenderSettings& settings = town.scene->renderSettings;
    // Reset for each case so that steps do not add up. One step from 0.5 gives 0.502 when rising
    // and 0.498 when falling.
    settings.ambientIntensity = 0.5f;
    settings.reflectionIntensity = 0.5f;
    town.sun->intensity = 0.5f;
    town.stepAt(c.hours);
    const float r = kStep / 10.0f;
    const float expected = c.ramp == Rises ? 0.5f + r : c.ramp == Falls ? 0.5f - r : 0.5f;
    EXPECT_FLOAT_EQ(settings.ambientIntensity, expected) << c.hours;
    EXPECT_FLOAT_EQ(settings.reflectionIntensity, expected) << c.hours;
    EXPECT_FLOAT_EQ(town.sun->intensity, expected) << c.hours;
    EXPECT_EQ(town.sparrows->activeSelf(), c.sparrows) << c.hours;
    // The subwoofer is the exact opposite of the sparrows, even at midnight where no window holds.
    EXPECT_EQ(town.subwoofer->activeSelf(), !c.sparrows) << c.hours;
    EXPECT_EQ(town.crow->activeSelf(), c.crow) << c.hours;
    EXPECT_EQ(town.lanterns->activeSelf(), c.lanterns) << c.hours;
    // The three traffic light materials glow with the lanterns, from just after 16.2 until 24 and
    // from just after midnight until 7.2.
    for (const Material* m : {town.lanternGlow, town.trafficF, town.trafficR, town.trafficH}) {
      EXPECT_EQ(Town::glows(m), c.lanterns) << c.hours << " " << m->name();
    }
    EXPECT_EQ(Town::glows(town.windows), c.windows) << c.hours;
  }
}

TEST(DayCycleStages, TheSparrowsLeaveBeforeTheSubwooferComesAndBack) {
  Town town;
  town.start();
  town.clock->DayLength = kFrozen;
  // Brings the scene to its daytime state first; the log is cleared afterwards so that only the
  // two later changes are compared.
  town.stepAt(8.0f);
  town.log.clear();
  town.stepAt(15.0f);
  town.stepAt(8.0f);
  // In both directions the newcomer is logged as switched on before the other goes off. Crow and
  // lanterns are off at both hours, so they add no entries.
  EXPECT_EQ(town.log,
            (std::vector<std::string>{"+Subwoofer", "-Sparrows", "+Sparrows", "-Subwoofer"}));
}

TEST(DayCycleStages, RampsTestBeforeTheyMoveSoTheyPassTheLimitByOneStepAndRest) {
  Town town;
  town.start();
  town.clock->DayLength = kFrozen;
  RenderSettings& settings = town.scene->renderSettings;
  // Each quantity against its own level, independently of the others.
  settings.ambientIntensity = 0.999f;    // day level 1.0
  settings.reflectionIntensity = 0.95f;  // already above its day level 0.9
  town.sun->intensity = 1.0f;            // day level 1.2
  town.stepAt(12.0f);
  // 0.999 is still below 1.0, so the full 0.002 is added without clamping. At 1.001 the test fails
  // and the next step leaves it there.
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 1.001f);
  // A light already above its day level is not pulled back down to it.
  EXPECT_FLOAT_EQ(settings.reflectionIntensity, 0.95f);
  EXPECT_FLOAT_EQ(town.sun->intensity, 1.002f);
  town.stepAt(12.0f);
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 1.001f);
  EXPECT_FLOAT_EQ(town.sun->intensity, 1.004f);

  settings.ambientIntensity = 0.201f;  // night level 0.2
  town.stepAt(20.0f);
  // The same rule downwards: 0.201 is above 0.2, so it drops to 0.199 and then rests.
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.199f);
  town.stepAt(20.0f);
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.199f);
}

TEST(DayCycleStages, TheSunAndBothKindsOfClockHandFollowTheTime) {
  struct Case {
    float hours, hour, minute;
  };
  // The hour hand turns 30 degrees an hour without being reduced at 360, so 15.5 gives 465. The
  // minute hand takes the fraction of the hour: 0.75 of 360 is 270.
  const std::vector<Case> cases = {
      {0.0f, 0, 0}, {3.25f, 97.5f, 90}, {6.0f, 180, 0}, {15.5f, 465, 180}, {23.75f, 712.5f, 270},
  };
  Town town;
  town.start();
  town.clock->DayLength = kFrozen;
  for (const Case& c : cases) {
    town.stepAt(c.hours);
    EXPECT_FLOAT_EQ(town.hidden("HourRotate"), c.hour) << c.hours;
    EXPECT_NEAR(town.hidden("MinuteRotate"), c.minute, 1e-3f) << c.hours;
    // Midnight is -90, straight down, and the day adds a full turn: 3.25 hours give 48.75 - 90 =
    // -41.25.
    const float pitch = c.hours / 24.0f * 360.0f - 90.0f;
    EXPECT_NEAR(town.hidden("SunRotate"), pitch, 1e-3f) << c.hours;
    EXPECT_LT(angleBetween(town.clock->object().localRotation(), Quat::euler(pitch, 0, 0)), 0.01f);
    // The needles turn backwards about z with a fixed tilt of 16 degrees, while the other clock's
    // hands turn forwards about x. Comparing rotations rather than angles lets 465 match 105.
    EXPECT_LT(angleBetween(town.hourNeedle->localRotation(), Quat::euler(16, 0, -c.hour)), 0.01f)
        << c.hours;
    // The tolerance is wider because a rounding error in the hour is multiplied by 360 here,
    // against 30 for the hour hand.
    EXPECT_LT(angleBetween(town.minuteNeedle->localRotation(), Quat::euler(16, 0, -c.minute)),
              0.05f)
        << c.hours;
    EXPECT_LT(angleBetween(town.hourX->localRotation(), Quat::euler(c.hour, 0, 0)), 0.01f)
        << c.hours;
    EXPECT_LT(angleBetween(town.minuteX->localRotation(), Quat::euler(c.minute, 0, 0)), 0.05f)
        << c.hours;
  }
}

// ---- The spooky call -----------------------------------------------------------------------

TEST(DayCycleSpookyCall, ArmedOnlyInsideTheWindowWhileTheScreenIsOn) {
  struct Case {
    bool screenOn;
    float hours;
    bool armed;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {true,  2.972f,  false},
      {true,  2.9721f, true},
      {true,  3.5f,    true},
      {true,  3.999f,  true},
      {true,  4.0f,    false},
      {false, 3.5f,    false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A fresh Town for each case, since arming happens once and would carry over to the next.
    Town town;
    // Noon keeps the first frame outside the window, so only the chosen hour can arm the call.
    town.engine.deviceHour = 12;
    town.tv->setActive(c.screenOn);
    town.start();
    town.clock->DayLength = kFrozen;
    // Both bounds are excluded: 2.972 does not arm, 2.9721 does, and 4.0 no longer does.
    town.stepAt(c.hours);
    EXPECT_EQ(town.hiddenFlag("SpookyNight"), c.armed) << c.hours;
    EXPECT_EQ(town.phone->SpookyCallWait, c.armed) << c.hours;
    EXPECT_EQ(town.phone->isScheduled<&PhoneProcessingUnit::SpookiestCall>(), c.armed) << c.hours;
  }
}

TEST(DayCycleSpookyCall, ArmedAtTheNextStepAfterTheScreenComesOnAndNeverAgain) {
  Town town;
  town.tv->setActive(false);
  town.start();
  town.clock->DayLength = kFrozen;
  town.stepAt(3.5f);
  EXPECT_FALSE(town.phone->SpookyCallWait);
  town.tv->setActive(true);
  town.stepAt(3.5f);
  EXPECT_TRUE(town.phone->SpookyCallWait);
  // Forget the call; neither the rest of the window nor a later night arms another.
  town.phone->SpookyCallWait = false;
  // Clears the pending call along with the flag above, so that a second arming would show in
  // either check.
  town.phone->cancelScheduled();
  // Runs through the rest of this window, then noon, then the window of another night, with the
  // screen still on.
  for (float hours : {3.6f, 3.9f, 12.0f, 3.0f, 3.5f}) town.stepAt(hours);
  EXPECT_FALSE(town.phone->SpookyCallWait);
  EXPECT_FALSE(town.phone->isScheduled<&PhoneProcessingUnit::SpookiestCall>());
}

TEST(DayCycleSpookyCall, SleepingOverTheWindowSkipsIt) {
  Town town;
  town.start();
  town.clock->DayLength = kFrozen;
  town.stepAt(2.0f);
  // The clock jumps from 2.0 to 4.5 with no step inside the window. Arming looks at the current
  // hour, not at the hours passed over.
  town.stepAt(4.5f);
  EXPECT_FALSE(town.hiddenFlag("SpookyNight"));
  EXPECT_FALSE(town.phone->SpookyCallWait);
}

TEST(DayCycleSpookyCall, ARunningNightWithTheTelevisionOnRingsTheUnknownCallerOnce) {
  Town town;
  town.engine.deviceHour = 2;
  std::vector<double> rings;
  town.engine.onEvent([&](const Event& e) {
    // Notes the time of each change to the caller's text, so the count shows a repeated call and
    // the time shows a late one.
    if (e.type == "text_changed" && e.data["text"] == "UNKNOWN") rings.push_back(e.time);
  });
  // The label is added before start(), while the scene can still be built, and is handed to the
  // telephone as its screen.
  auto& display = town.add<TextLabel>(town.object("Display"));
  town.phone->ScreenTXT = &display;
  town.start();
  town.frames(50 * 40);  // 02:00 to 06:00
  // Armed just past 02:58:19 (9.72 s in), the call comes 13 s later.
  ASSERT_EQ(rings.size(), 1u);
  // The window opens 0.972 hours after 02:00, which is 9.72 s at ten seconds an hour. The
  // tolerance of 0.05 s allows about two steps of delay.
  EXPECT_NEAR(rings[0], 9.72 + 13, 0.05);
}

}  // namespace
}  // namespace glowplug
