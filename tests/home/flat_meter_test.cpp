// The flat's electricity panel on its own scene data: lamps and their switches, the breakers,
// the overload rule, the counter and the hum.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/home/flat_fixture.h"

namespace glowplug {
namespace {

using test::FlatScene;

// Loads in watts, which is also what TargetKiloWatts holds here despite its name. All of them
// together give 120 + 300 + 4 * 100 + 3 * 75 = 1045.
constexpr float kFridge = 120;
constexpr float kHigh = 100;
constexpr float kLow = 75;
constexpr float kTv = 300;

// One lamp of the flat as the player meets it.
struct Lamp {
  // Links the row to its material through material() and to the breaker that feeds it through
  // Breaker::lamps.
  int number;
  // Toggles the lamp's switch, so a second call undoes the first; flag is the switch position,
  // which can be true while the lamp is dark.
  void (FlatElectricalMeter::*operation)();
  bool FlatElectricalMeter::*flag;
  const char* toggle;
  const char* light;
  // The breaker feeding this lamp. It has to agree with the lamp lists in kBreakers, as separate
  // tests rely on each table.
  void (FlatElectricalMeter::*breaker)();
  float load;
  float turnWhenOn;  // degrees about the toggle's own X axis
};

// Lamps 0, 1 and 5 hang on phase two, the others on phase one. Two toggles do not turn by the
// usual -30 degrees: lamp 1's by -13 and lamp 6's by 50.
const std::vector<Lamp> kLamps = {
    {0, &FlatElectricalMeter::lantern0, &FlatElectricalMeter::lightZero, "Hall/Switch0",
     "Hall/Lamp0", &FlatElectricalMeter::Phase2, kHigh, -30},
    {1, &FlatElectricalMeter::lantern1, &FlatElectricalMeter::lightOne, "Hall/Switch1",
     "Toilet/Lamp1", &FlatElectricalMeter::Phase2, kLow, -13},
    {2, &FlatElectricalMeter::lantern2, &FlatElectricalMeter::lightTwo, "Hall/Switch2",
     "Kitchen/Lamp2", &FlatElectricalMeter::Phase1, kHigh, -30},
    {3, &FlatElectricalMeter::lantern3, &FlatElectricalMeter::lightThree, "LivingRoom/Switch3",
     "LivingRoom/Lamp3", &FlatElectricalMeter::Phase1, kHigh, -30},
    {4, &FlatElectricalMeter::lantern4, &FlatElectricalMeter::lightFour, "Bedroom/Switch4",
     "Bedroom/Lamp4", &FlatElectricalMeter::Phase1, kHigh, -30},
    {5, &FlatElectricalMeter::lantern5, &FlatElectricalMeter::lightFive, "LivingRoom/Switch5",
     "Bathroom/Lamp5", &FlatElectricalMeter::Phase2, kLow, -30},
    {6, &FlatElectricalMeter::lantern6, &FlatElectricalMeter::lightSix, "LivingRoom/Switch6",
     "LivingRoom/Lamp6", &FlatElectricalMeter::Phase1, kLow, 50},
};

// Lamp 3 gives "FlatLamp3". FlatScene::glows fails the test if the scene has no material of that
// name.
std::string material(const Lamp& lamp) {
  return "FlatLamp" + std::to_string(lamp.number);
}

float turnedBy(const SceneObject& toggle, Quat before) {
  return Quat::angle(before, toggle.localRotation());
}

// Multiplying the turn on the right applies it in the toggle's own frame, so the result does not
// depend on how the switch is mounted. Comparing whole rotations also catches a turn about the
// wrong axis, not just one of the wrong size.
void expectTurned(const SceneObject& toggle, Quat before, float degreesAboutX) {
  const Quat expected = before * Quat::euler(degreesAboutX, 0, 0);
  EXPECT_LT(Quat::angle(expected, toggle.localRotation()), 0.01f) << toggle.path();
}

// Works only from a state with every lamp off, since each operation toggles: a lamp already on
// would go dark. Adds 625 W in all.
void switchAllLampsOn(FlatScene& flat) {
  for (const Lamp& lamp : kLamps) (flat.meter->*lamp.operation)();
}

TEST(FlatMeter, StartsWithBothBreakersOnAndTheFridgeRunning) {
  FlatScene flat;
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(flat.engine.logLines().empty()) << flat.engine.logLines().front();
  EXPECT_TRUE(flat.meter->isOnOne);
  EXPECT_TRUE(flat.meter->isOnTwo);
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge);
  AudioSource& hum = flat.source("Hall/MeterBox/Hum");
  EXPECT_FALSE(hum.mute);
  // The hum rises with the share of the limit in use, 1100 W by default: 120 / 1100 gives a pitch
  // of about 1.033 and a volume of about 0.222.
  EXPECT_FLOAT_EQ(hum.pitch, 1 + 0.3f * kFridge / 1100);
  EXPECT_FLOAT_EQ(hum.volume, 0.2f + 0.2f * kFridge / 1100);
  EXPECT_TRUE(flat.source("Kitchen/Fridge").isPlaying());
}

TEST(FlatMeter, EachSwitchLightsItsLampAndTurnsBackWhenSwitchedTwice) {
  for (const Lamp& lamp : kLamps) {
    SCOPED_TRACE("lamp " + std::to_string(lamp.number));
    // A new flat for each lamp, so that the load is the fridge plus this lamp alone.
    FlatScene flat;
    SceneObject& toggle = flat.at(lamp.toggle);
    const Quat before = toggle.localRotation();

    (flat.meter->*lamp.operation)();
    EXPECT_TRUE(flat.meter->*lamp.flag);
    EXPECT_TRUE(flat.lightOn(lamp.light));
    EXPECT_TRUE(flat.glows(material(lamp)));
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + lamp.load);
    expectTurned(toggle, before, lamp.turnWhenOn);
    // Reading the sounds also empties the log, so the check after the second press sees that press
    // alone. The whole string is compared, so an extra sound fails too.
    EXPECT_EQ(flat.takeSounds(), "FlatSwitchOn@Flat/" + std::string(lamp.toggle));

    (flat.meter->*lamp.operation)();
    EXPECT_FALSE(flat.meter->*lamp.flag);
    EXPECT_FALSE(flat.lightOn(lamp.light));
    EXPECT_FALSE(flat.glows(material(lamp)));
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge);
    EXPECT_LT(turnedBy(toggle, before), 0.01f);
    EXPECT_EQ(flat.takeSounds(), "FlatSwitchOff@Flat/" + std::string(lamp.toggle));
  }
}

// The switch remembers its position while the breaker is off; the lamp follows the breaker.
TEST(FlatMeter, ASwitchWithItsPhaseOffOnlyClicksUntilThePhaseComesBack) {
  for (const Lamp& lamp : kLamps) {
    SCOPED_TRACE("lamp " + std::to_string(lamp.number));
    FlatScene flat;
    (flat.meter->*lamp.breaker)();
    // 0 W for a lamp on phase one, which takes the fridge down with it, and 120 W for a lamp on
    // phase two. The press below must leave either figure alone.
    const float withoutPhase = flat.meter->TargetKiloWatts;
    SceneObject& toggle = flat.at(lamp.toggle);
    const Quat before = toggle.localRotation();
    // Drops the breaker's own click, leaving only the switch's sound to compare.
    flat.takeSounds();

    (flat.meter->*lamp.operation)();
    EXPECT_TRUE(flat.meter->*lamp.flag);
    EXPECT_FALSE(flat.lightOn(lamp.light));
    EXPECT_FALSE(flat.glows(material(lamp)));
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, withoutPhase);
    expectTurned(toggle, before, lamp.turnWhenOn);
    EXPECT_EQ(flat.takeSounds(), "FlatSwitchOn@Flat/" + std::string(lamp.toggle));

    (flat.meter->*lamp.breaker)();
    EXPECT_TRUE(flat.lightOn(lamp.light));
    EXPECT_TRUE(flat.glows(material(lamp)));
    // Holds for both phases: phase one brings the fridge back along with the lamp, and phase two
    // never took it away.
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + lamp.load);
    const bool phaseOne = lamp.breaker == &FlatElectricalMeter::Phase1;
    EXPECT_EQ(flat.takeSounds(), std::string("FlatSwitchOn@Flat/Hall/MeterBox/BreakerClick") +
                                     (phaseOne ? " play:FlatFridgeHum@Flat/Kitchen/Fridge" : ""));
  }
}

struct Breaker {
  const char* name;
  void (FlatElectricalMeter::*operation)();
  bool FlatElectricalMeter::*isOn;
  const char* handle;
  // Values of Lamp::number, not positions in kLamps.
  std::vector<int> lamps;
  float loadsOff;  // what switching it off takes away with every lamp and the set on
};

// Phase one carries 120 + 300 + 3 * 100 + 75 = 795 W and phase two 100 + 2 * 75 = 250 W, together
// the full 1045 W.
const std::vector<Breaker> kBreakers = {
    {"phase one",
     &FlatElectricalMeter::Phase1,
     &FlatElectricalMeter::isOnOne,
     "Hall/MeterBox/BreakerOne",
     {2, 3, 4, 6},
     kFridge + kTv + 3 * kHigh + kLow},
    {"phase two",
     &FlatElectricalMeter::Phase2,
     &FlatElectricalMeter::isOnTwo,
     "Hall/MeterBox/BreakerTwo",
     {0, 1, 5},
     kHigh + 2 * kLow},
};

// No frame runs after the flat is set up, so load, lamps, handle and sounds must all change within
// the breaker call itself.
TEST(FlatMeter, ABreakerDarkensItsLampsAndRestoresThem) {
  for (const Breaker& breaker : kBreakers) {
    SCOPED_TRACE(breaker.name);
    FlatScene flat;
    switchAllLampsOn(flat);
    flat.sonya->OnOff();
    const float all = flat.meter->TargetKiloWatts;
    EXPECT_FLOAT_EQ(all, 1045);
    SceneObject& handle = flat.at(breaker.handle);
    const Quat before = handle.localRotation();
    flat.takeSounds();

    (flat.meter->*breaker.operation)();
    EXPECT_FALSE(flat.meter->*breaker.isOn);
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, all - breaker.loadsOff);
    EXPECT_LT(Quat::angle(before * Quat::euler(0, 0, 50), handle.localRotation()), 0.01f);
    for (const Lamp& lamp : kLamps) {
      // True for lamps on the breaker under test. The others are checked as well: they must stay
      // lit, so a breaker that darkens the whole flat fails.
      const bool fed =
          std::find(breaker.lamps.begin(), breaker.lamps.end(), lamp.number) != breaker.lamps.end();
      EXPECT_EQ(flat.lightOn(lamp.light), !fed) << lamp.number;
      EXPECT_EQ(flat.glows(material(lamp)), !fed) << lamp.number;
    }
    EXPECT_EQ(flat.takeSounds(), "FlatSwitchOff@Flat/Hall/MeterBox/BreakerClick");

    (flat.meter->*breaker.operation)();
    EXPECT_TRUE(flat.meter->*breaker.isOn);
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, all);
    EXPECT_LT(Quat::angle(before, handle.localRotation()), 0.01f);
    for (const Lamp& lamp : kLamps) EXPECT_TRUE(flat.lightOn(lamp.light)) << lamp.number;
    const bool phaseOne = breaker.operation == &FlatElectricalMeter::Phase1;
    // Phase one brings back the fridge's hum and the set's picture with its sound.
    EXPECT_EQ(flat.takeSounds(),
              std::string("FlatSwitchOn@Flat/Hall/MeterBox/BreakerClick") +
                  (phaseOne ? " play:FlatFridgeHum@Flat/Kitchen/Fridge"
                              " play:FlatChannel1Sound@Flat/LivingRoom/Television/Speaker"
                            : ""));
  }
}

// The set is switched on once only; its picture must return with the phase, without another press.
TEST(FlatMeter, PhaseOneSilencesTheFridgeAndTheSet) {
  FlatScene flat;
  flat.sonya->OnOff();
  flat.meter->Phase1();
  EXPECT_FALSE(flat.source("Kitchen/Fridge").enabled());
  EXPECT_FALSE(flat.source("Kitchen/Fridge").isPlaying());
  EXPECT_FALSE(flat.glows("FlatTvScreen"));
  EXPECT_FALSE(flat.active("LivingRoom/Television/Board"));
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 0);

  flat.meter->Phase1();
  EXPECT_TRUE(flat.source("Kitchen/Fridge").isPlaying());
  EXPECT_TRUE(flat.glows("FlatTvScreen"));
  EXPECT_TRUE(flat.active("LivingRoom/Television/Board"));
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + kTv);
}

// Everything on draws 1045 W under the 1100 W limit; a limit equal to the load holds too.
TEST(FlatMeter, NoOverloadAtOrBelowTheLimit) {
  // 1045 is exactly the load, so only a strict "greater than" passes. The loads are whole numbers
  // that a float holds exactly, so no rounding blurs the comparison.
  for (float limit : {1100.0f, 1045.0f}) {
    SCOPED_TRACE(limit);
    FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.maxWatts", limit}});
    switchAllLampsOn(flat);
    flat.sonya->OnOff();
    // Two seconds, or 100 physics steps, each a chance for a wrong trip.
    flat.frames(100);
    EXPECT_TRUE(flat.meter->isOnOne);
    EXPECT_TRUE(flat.meter->isOnTwo);
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 1045);
    EXPECT_FALSE(flat.source("Hall/MeterBox/OverloadSound").isPlaying());
  }
}

struct Trip {
  const char* name;
  // Queued as the next random value, which decides the breaker to trip.
  double draw;
  bool phaseTwoOffBefore;  // the drawn breaker may already be off
  float limit;
  // Tells which breaker tripped rather than whether one did: true in the rows where phase one
  // goes, false where phase two goes.
  bool isOverloaded;
  bool isOnOne, isOnTwo;
  float remaining;  // the load left, all lamps and the set on
};

// A draw of at least 0.5 trips phase one. A draw that falls on a breaker already off trips the
// other one, so the load shed is a load that was running.
TEST(FlatMeter, OverloadTripsTheDrawnBreakerWithoutAClick) {
  const float phaseOne = kFridge + kTv + 3 * kHigh + kLow;
  const float phaseTwo = kHigh + 2 * kLow;
  // With a limit of 900, the 1045 W trips one breaker and leaves 250 or 795 W, both low enough to
  // hold. In the last row phase two is off beforehand, so 795 W meets a limit of 500; the draw of
  // 0.2 points at phase two, phase one goes instead and nothing is left.
  const std::vector<Trip> trips = {
      {"high draw", 0.7, false, 900, true, false, true, phaseTwo},
      {"draw of one half", 0.5, false, 900, true, false, true, phaseTwo},
      {"low draw", 0.2, false, 900, false, true, false, phaseOne},
      {"low draw, phase two already off", 0.2, true, 500, true, false, false, 0},
  };
  for (const Trip& trip : trips) {
    SCOPED_TRACE(trip.name);
    FlatScene flat;
    switchAllLampsOn(flat);
    flat.sonya->OnOff();
    if (trip.phaseTwoOffBefore) flat.meter->Phase2();
    // Read after the optional Phase2() call, so in the last row handle two already stands turned
    // and is expected to move no further.
    const Quat handleOne = flat.at("Hall/MeterBox/BreakerOne").localRotation();
    const Quat handleTwo = flat.at("Hall/MeterBox/BreakerTwo").localRotation();
    flat.engine.random().queue(trip.draw);
    flat.meter->maxWatts = trip.limit;  // everything is on; now the limit drops
    flat.takeSounds();

    flat.frames(1);
    EXPECT_EQ(flat.meter->isOverloaded, trip.isOverloaded);
    EXPECT_EQ(flat.meter->isOnOne, trip.isOnOne);
    EXPECT_EQ(flat.meter->isOnTwo, trip.isOnTwo);
    EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, trip.remaining);
    EXPECT_EQ(flat.takeSounds(), "play:FlatOverload@Flat/Hall/MeterBox/OverloadSound");
    const float one = trip.isOverloaded ? 50 : 0;
    const float two = trip.isOverloaded ? 0 : 50;
    EXPECT_LT(Quat::angle(handleOne * Quat::euler(0, 0, one),
                          flat.at("Hall/MeterBox/BreakerOne").localRotation()),
              0.01f);
    EXPECT_LT(Quat::angle(handleTwo * Quat::euler(0, 0, two),
                          flat.at("Hall/MeterBox/BreakerTwo").localRotation()),
              0.01f);
    flat.frames(5);
    EXPECT_EQ(flat.takeSounds(), "") << "the lower load holds";
  }
}

// A breaker switched back on under a load still too high trips again at the next step.
TEST(FlatMeter, ATrippedBreakerSwitchedBackOnTripsAgain) {
  FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.maxWatts", 200}});
  flat.engine.random().queue(0.9);  // the fridge alone stays below; three lamps go above
  // Two lamps of 100 W on top of the fridge make 320 W against the limit of 200. All of it hangs
  // on phase one, so the trip leaves 0 W.
  flat.meter->lantern2();
  flat.meter->lantern3();
  flat.frames(1);
  EXPECT_FALSE(flat.meter->isOnOne);
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 0);

  flat.meter->Phase1();
  // The full load is back as soon as the breaker is on; the limit acts only in the next frame.
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + 2 * kHigh);
  flat.engine.random().queue(0.9);
  flat.frames(1);
  EXPECT_FALSE(flat.meter->isOnOne);
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 0);
  EXPECT_FALSE(flat.lightOn("Kitchen/Lamp2"));
  EXPECT_TRUE(flat.meter->lightTwo) << "the switch stays where the player put it";
}

// The scene's own 900 W are more than the limit whatever the breakers carry: the first steps
// trip both breakers, one after the other, and then there is nothing left to trip.
TEST(FlatMeter, BothBreakersOffLeaveNothingToTrip) {
  FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.TargetKiloWatts", 900},
                  {"Hall/MeterBox#FlatElectricalMeter.maxWatts", 500}});
  flat.frames(1);
  // The fixture's first frame may already have tripped one breaker, so one or two more frames are
  // allowed. No draw is queued: whichever breaker goes first, both end up off.
  if (flat.meter->isOnOne || flat.meter->isOnTwo) flat.frames(1);
  EXPECT_FALSE(flat.meter->isOnOne || flat.meter->isOnTwo);
  flat.takeSounds();
  // The load still reads 900 W over a limit of 500, yet further steps must stay silent.
  flat.frames(3);
  EXPECT_EQ(flat.takeSounds(), "");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 900);
  // Both handles stand in the piece at no turn; each tripped once.
  for (const char* handle : {"Hall/MeterBox/BreakerOne", "Hall/MeterBox/BreakerTwo"}) {
    EXPECT_LT(Quat::angle(Quat::euler(0, 0, 50), flat.at(handle).localRotation()), 0.01f) << handle;
  }
}

// The drums of 9865: units 5, tens 6, hundreds 8.05, thousands 9.06, ten thousands 0.8959.
TEST(FlatMeter, WithNoLoadTheCounterAndHumStandStill) {
  FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.FridgePower", 0}});
  flat.frames(20);
  FlatElectricalMeter& m = *flat.meter;
  EXPECT_FLOAT_EQ(m.used_kWh, 9865);
  EXPECT_NEAR(m.Angel0, 5, 1e-4);
  EXPECT_NEAR(m.Angel1, 6, 1e-4);
  EXPECT_NEAR(m.Angel10, 8.05, 1e-4);
  EXPECT_NEAR(m.Angel100, 9.06, 1e-4);
  EXPECT_NEAR(m.Angel1000, 0.8959, 1e-4);
  EXPECT_TRUE(flat.source("Hall/MeterBox/Hum").mute);
  const auto expectEuler = [&](const char* path, Vec3 euler) {
    EXPECT_LT(Quat::angle(Quat::euler(euler), flat.at(path).localRotation()), 0.01f) << path;
  };
  // One full turn per unit, so at 5 the disk is back at its rest position; the pointer makes half
  // a turn per unit and ends up turned by 180 degrees.
  expectEuler("Hall/MeterBox/Disk", {0, -360 * 5, 0});
  expectEuler("Hall/MeterBox/Pointer", {180 * 5, 0, 0});
  // Ten digits share a drum, 36 degrees each: digit 5 stands at -180.
  expectEuler("Hall/MeterBox/Counter/Units", {0, 0, -36 * 5});
  expectEuler("Hall/MeterBox/Counter/Tens", {0, 0, -36 * 6});
  expectEuler("Hall/MeterBox/Counter/Hundreds", {0, 0, -36 * 8.05f});
  expectEuler("Hall/MeterBox/Counter/Thousands", {0, 0, -36 * 9.06f});
  expectEuler("Hall/MeterBox/Counter/TenThousands", {0, 0, -36 * m.Angel1000});
}

struct Rate {
  float watts;
  int steps;
  double added;  // counter units
};

// One second at 1000 W adds one unit. A single lamp adds 0.0015 units a step, less than a float
// near ten thousand can hold exactly: the counter must still add the right amount.
TEST(FlatMeter, TheCounterAddsWattSecondsOverAThousand) {
  // Near 9865 floats lie about 0.00098 apart, so adding 0.0015 straight to the reading would round
  // to about 0.00195 each step: some 9.77 units after 5000 steps instead of 7.5.
  for (const Rate& rate : std::vector<Rate>{{1000, 50, 1.0}, {75, 5000, 7.5}, {1045, 500, 10.45}}) {
    SCOPED_TRACE(rate.watts);
    // The fridge is the only load running, so its power sets the whole load; the limit of 5000
    // keeps the breakers from tripping.
    FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.FridgePower", rate.watts},
                    {"Hall/MeterBox#FlatElectricalMeter.maxWatts", 5000}});
    const int start = flat.steps;
    // Takes off what the fixture's first frame has already counted, which gives the reading at
    // step zero. That is why the check below multiplies by all steps, not just those of this loop.
    const float before =
        flat.meter->used_kWh - static_cast<float>(start * 0.02 * rate.watts / 1000);
    flat.frames(rate.steps);
    ASSERT_EQ(flat.steps - start, rate.steps);
    EXPECT_NEAR(flat.meter->used_kWh - before, (flat.steps) * 0.02 * rate.watts / 1000, 2e-3);
    EXPECT_NEAR(flat.meter->used_kWh - 9865, flat.steps * 0.02 * rate.watts / 1000, 2e-3);
    EXPECT_FALSE(flat.source("Hall/MeterBox/Hum").mute);
    EXPECT_FLOAT_EQ(flat.source("Hall/MeterBox/Hum").pitch, 1 + 0.3f * rate.watts / 5000);
  }
}

// A reading written from outside (a script's "set") takes over from the running total.
TEST(FlatMeter, ACounterReadingWrittenFromOutsideCarriesOn) {
  FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.FridgePower", 1000}});
  // Lets a running total build up first, so that the write has something to replace.
  flat.frames(5);
  flat.meter->used_kWh = 12345;
  flat.frames(50);
  // 50 steps of 0.02 s at 1000 W add one unit to the written 12345.
  EXPECT_NEAR(flat.meter->used_kWh, 12346, 2e-3);
  EXPECT_NEAR(flat.meter->Angel0, 6, 2e-3);
}

TEST(FlatMeter, ALimitOfZeroKeepsTheHumFinite) {
  FlatScene flat({{"Hall/MeterBox#FlatElectricalMeter.maxWatts", 0}});
  // Stops the test here if the log is empty, before its first line is read.
  ASSERT_EQ(flat.engine.logLines().size(), 1u);
  EXPECT_EQ(flat.engine.logLines()[0],
            "Flat/Hall/MeterBox#FlatElectricalMeter: maxWatts is 0.000000; any load above 0 W "
            "trips a breaker");
  EXPECT_TRUE(std::isfinite(flat.source("Hall/MeterBox/Hum").pitch));
  // 1 + 0.3 * 1, the pitch of a load that just fills its limit; dividing by the limit of zero
  // would give no finite value.
  EXPECT_FLOAT_EQ(flat.source("Hall/MeterBox/Hum").pitch, 1.3f);
}

}  // namespace
}  // namespace glowplug
