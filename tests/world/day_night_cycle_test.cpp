// The countryside's clock from its own scene piece: the start at 19:12, a whole day's log, every
// window at its bounds, the one level of sun and ambient, the fog, the lamps and window glow,
// the clock hands and the church bells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math.h"
#include "tests/world/countryside_sky_fixture.h"

namespace glowplug::test {
namespace {

// With 50 steps a second the step is 0.02 s, so the level moves 0.0008 a step and needs 1250
// steps, 25 s or about 1.7 game hours, to cross from 0 to 1.
constexpr float kSunRate = kStep * 0.04f;   // the piece's MultiplierSunIntensivity
// By the same step this is 0.00008, a tenth of the sun's rate.
constexpr float kFogRate = kStep * 0.004f;  // the piece's MultiplierFogDenisty
const char* const kLamps[] = {"Sky/Lamps/YardLantern/Lamp", "Sky/Lamps/CottageRoom",
                              "PorchLamp/Bulb"};
const char* const kSparrows[] = {"Sky/Birds/Sparrow1", "Sky/Birds/Sparrow2", "Sky/Birds/Sparrow3"};

// "on", "off", or "mixed" when the lamps and the window glow disagree.
std::string lampsState(Countryside& c) {
  // The window glow counts as a fourth lamp beside the three of kLamps, so "on" means a total of
  // 4. A lamp added to the list needs that 4 raised with it, or a fully lit scene reads "mixed".
  int lit = c.windowsGlow() ? 1 : 0;
  for (const char* lamp : kLamps) lit += c.active(lamp) ? 1 : 0;
  return lit == 4 ? "on" : lit == 0 ? "off" : "mixed";
}

// The 3 here is the length of kSparrows. The crow is left out because it keeps hours of its own,
// 2.9 to 3.6, while the sparrows are out from 8.2 to 16.
std::string sparrowsState(Countryside& c) {
  int shown = 0;
  for (const char* sparrow : kSparrows) shown += c.active(sparrow) ? 1 : 0;
  return shown == 3 ? "on" : shown == 0 ? "off" : "mixed";
}

// Records each change of a watched state as "name:value@hours".
struct ChangeLog {
  std::vector<std::string> entries;
  std::vector<std::pair<std::string, std::string>> last;
  void watch(const std::string& name, const std::string& value, float hours) {
    for (auto& [n, v] : last) {
      if (n != name) continue;
      if (v != value) entries.push_back(name + ":" + value + "@" + hoursText(hours));
      v = value;
      return;
    }
    last.emplace_back(name, value);
  }
};

float angle(Quat a, Quat b) {
  return Quat::angle(a, b);
}

// ---- The clock -----------------------------------------------------------------------------

TEST(DayNightCycleClock, StartsAtNineteenTwelveWithTheLampsOnAndTheSunFalling) {
  Countryside c;
  // Set before the first frame, so that both steps of that frame already meet a fog below the
  // limit of 0.03.
  c.render().fogDensity = 0.004f;  // the location's own thin evening haze
  c.frames(1);                     // the priming step and the frame's own
  // The start is 0.8 of a day, 19.2 hours. Two steps of 0.02 s in a day of 360 s add about
  // 0.00011, which makes 19.2027 hours.
  EXPECT_FLOAT_EQ(c.clock->TimeCycle, 0.8f + 2 * kStep / 360.0f);
  EXPECT_NEAR(c.clock->realTime, 19.2027f, 1e-4f);
  EXPECT_EQ(lampsState(c), "on");
  EXPECT_EQ(sparrowsState(c), "off");
  EXPECT_FALSE(c.active("Sky/Birds/Crow"));
  EXPECT_EQ(c.bellsRinging(), "-");
  // 19:12 lies in the falling window, so each of the two steps takes one kSunRate off a level that
  // started at 1, and the scene's ambient and the sun show the same result.
  EXPECT_FLOAT_EQ(c.render().ambientIntensity, 1 - 2 * kSunRate);
  EXPECT_FLOAT_EQ(c.sun->intensity, 1 - 2 * kSunRate);
  EXPECT_FLOAT_EQ(c.render().fogDensity, 0.004f);  // thinning stops at 0.03, and it is thinner
  // The pitch is the share of the day times 360, less 90: at 0.8 it is 198 degrees. Comparing the
  // angle between rotations avoids comparing Euler angles, which can differ for one and the same
  // pose.
  EXPECT_LT(
      angle(c.object("Sky/Sun").localRotation(), Quat::euler(c.clock->TimeCycle * 360 - 90, 90, 0)),
      0.01f);
  // Only the sun turns with the time. Its parent must stay unrotated, or everything else under Sky
  // would swing round with it.
  EXPECT_LT(angle(c.object("Sky").localRotation(), Quat::euler(0, 0, 0)), 1e-4f);
}

TEST(DayNightCycleClock, ADayLasts360SecondsAndMidnightNeverReadsPast24) {
  Countryside c;
  // Starting 0.02 hours before midnight puts the wrap about 15 steps into the run, so the rest of
  // the day shows that no second one follows.
  c.clock->TimeCycle = 23.98f / 24.0f;  // 23:59
  float highest = 0;
  int wraps = 0;
  float previous = c.clock->TimeCycle;
  // 50 steps a second for 360 seconds make 18000 steps, one whole day.
  for (int i = 0; i < 50 * 360; ++i) {
    c.frames(1);
    highest = std::max(highest, c.clock->realTime);
    EXPECT_FLOAT_EQ(c.clock->realTime, c.clock->TimeCycle * 24) << i;
    // Time otherwise only grows, so a smaller value than the last one marks the wrap. The exact
    // compare with 0 tells a reset from a clock that subtracts 1 and keeps the remainder.
    if (c.clock->TimeCycle < previous) {
      ++wraps;
      EXPECT_EQ(c.clock->TimeCycle, 0.0f) << "the overshoot is dropped";
    }
    previous = c.clock->TimeCycle;
  }
  EXPECT_LE(highest, 24.0f);
  EXPECT_EQ(wraps, 1);
  // A day later it is 23:59 again, give or take the priming step, the dropped overshoot and the
  // rounding of a float clock that gains 1/18000 of a day a step (well under a game minute).
  EXPECT_NEAR(c.clock->realTime, 23.98f, 0.015f);
}

TEST(DayNightCycleClock, AWholeDayInTheCountryside) {
  Countryside c;
  std::vector<std::string> strikes;
  c.engine.onEvent([&](const Event& e) {
    // The default "" lets events that carry no object pass through the filter without matching.
    if (e.type == "sound_played" && e.data.value("object", "") == "Sky/Church/Bells") {
      strikes.push_back(e.data["clip"].get<std::string>());
    }
  });
  ChangeLog log;
  // The state is watched after every step, so a change is logged in the step that makes it. One
  // step is 24/18000, about 0.0013 hours, which is finer than the two decimals of the log.
  for (int i = 0; i < 50 * 360; ++i) {
    c.frames(1);
    const float t = c.clock->realTime;
    log.watch("lamps", lampsState(c), t);
    log.watch("sparrows", sparrowsState(c), t);
    log.watch("crow", c.active("Sky/Birds/Crow") ? "on" : "off", t);
    log.watch("bells", c.bellsRinging(), t);
  }
  EXPECT_EQ(log.entries, (std::vector<std::string>{
                             "bells:BellStrike9@20.80",
                             "bells:-@21.40",
                             "lamps:off@23.55",
                             "lamps:on@0.00",
                             "crow:on@2.90",
                             "crow:off@3.60",
                             "bells:BellStrike6@5.80",
                             "bells:-@6.40",
                             "lamps:off@7.00",
                             "sparrows:on@8.20",
                             "bells:BellStrike9@8.80",
                             "bells:-@9.40",
                             "bells:BellStrike12@11.80",
                             "bells:-@12.40",
                             "sparrows:off@16.00",
                             "lamps:on@17.00",
                             "bells:BellStrike6@17.80",
                             "bells:-@18.40",
                         }));
  // Each window rings its strikes once, however many steps it lasts.
  EXPECT_EQ(strikes, (std::vector<std::string>{"BellStrike9", "BellStrike6", "BellStrike9",
                                               "BellStrike12", "BellStrike6"}));
}

// ---- The windows of the day, at their bounds -----------------------------------------------

enum Ramp { None, Falls, Rises };

bool isWindowBound(float hours) {
  for (float bound :
       {0.0f,  1.0f,  2.0f,  2.9f,  3.6f,  5.8f,  7.0f,  8.0f,  8.2f,  8.8f,   9.4f,  11.8f, 12.4f,
        16.0f, 16.2f, 16.5f, 17.0f, 17.8f, 18.4f, 20.8f, 21.4f, 22.0f, 23.55f, 23.8f, 24.0f}) {
    if (hours == bound) return true;
  }
  return false;
}

// One moment of the day and everything the clock should do in a single step there. The bells field
// holds the clip that is ringing, or "-" for silence.
struct WindowCase {
  float hours;
  Ramp sun, fog;  // the fog "falls" as it thins
  bool lamps, sparrows, crow;
  const char* bells;
};

TEST(DayNightCycleStages, EveryWindowAtItsBoundsAndJustInside) {
  // clang-format off
  const std::vector<WindowCase> cases = {
      {0.0f,   None,  None,  false, false, false, "-"},  // exactly midnight matches nothing
      {0.01f,  None,  None,  true,  false, false, "-"},
      {1.0f,   None,  None,  true,  false, false, "-"},
      {1.01f,  Falls, None,  true,  false, false, "-"},
      {2.0f,   Falls, None,  true,  false, false, "-"},
      {2.01f,  Falls, Rises, true,  false, false, "-"},
      {2.9f,   Falls, Rises, true,  false, false, "-"},
      {2.91f,  Falls, Rises, true,  false, true,  "-"},
      {3.59f,  Falls, Rises, true,  false, true,  "-"},
      {3.6f,   Falls, Rises, true,  false, false, "-"},
      {5.8f,   Falls, Rises, true,  false, false, "-"},
      {5.81f,  Falls, Rises, true,  false, false, "BellStrike6"},
      {6.39f,  Falls, Rises, true,  false, false, "BellStrike6"},
      {6.4001f, Falls, Rises, true, false, false, "-"},  // no float clock reads 6.4 itself
      {6.42f,  Falls, Rises, true,  false, false, "-"},  // 06:25
      {6.99f,  Falls, Rises, true,  false, false, "-"},
      {7.0f,   None,  Rises, false, false, false, "-"},
      {7.08f,  None,  Rises, false, false, false, "-"},  // 07:05
      {7.1499f, None, Rises, false, false, false, "-"},  // nor 7.15
      {7.16f,  Rises, Rises, false, false, false, "-"},
      {7.99f,  Rises, Rises, false, false, false, "-"},
      {8.0f,   Rises, None,  false, false, false, "-"},
      {8.01f,  Rises, Falls, false, false, false, "-"},
      {8.2f,   Rises, Falls, false, false, false, "-"},
      {8.21f,  Rises, Falls, false, true,  false, "-"},
      {8.8f,   Rises, Falls, false, true,  false, "-"},
      {8.81f,  Rises, Falls, false, true,  false, "BellStrike9"},
      {9.39f,  Rises, Falls, false, true,  false, "BellStrike9"},
      {9.4f,   Rises, Falls, false, true,  false, "-"},
      {11.8f,  Rises, Falls, false, true,  false, "-"},
      {11.81f, Rises, Falls, false, true,  false, "BellStrike12"},
      {12.39f, Rises, Falls, false, true,  false, "BellStrike12"},
      {12.4f,  Rises, Falls, false, true,  false, "-"},
      {15.99f, Rises, Falls, false, true,  false, "-"},
      {16.0f,  Rises, Falls, false, false, false, "-"},
      {16.19f, Rises, Falls, false, false, false, "-"},
      {16.2f,  None,  Falls, false, false, false, "-"},
      {16.5f,  None,  Falls, false, false, false, "-"},
      {16.51f, Falls, Falls, false, false, false, "-"},
      {17.0f,  Falls, Falls, false, false, false, "-"},
      {17.01f, Falls, Falls, true,  false, false, "-"},
      {17.8f,  Falls, Falls, true,  false, false, "-"},
      {17.81f, Falls, Falls, true,  false, false, "BellStrike6"},
      {18.39f, Falls, Falls, true,  false, false, "BellStrike6"},
      {18.4f,  Falls, Falls, true,  false, false, "-"},
      {20.8f,  Falls, Falls, true,  false, false, "-"},
      {20.81f, Falls, Falls, true,  false, false, "BellStrike9"},
      {21.39f, Falls, Falls, true,  false, false, "BellStrike9"},
      {21.4f,  Falls, Falls, true,  false, false, "-"},
      {21.99f, Falls, Falls, true,  false, false, "-"},
      {22.0f,  Falls, None,  true,  false, false, "-"},
      {23.54f, Falls, None,  true,  false, false, "-"},
      {23.55f, Falls, None,  false, false, false, "-"},
      {23.79f, Falls, None,  false, false, false, "-"},
      {23.8f,  None,  None,  false, false, false, "-"},
      {23.81f, None,  None,  false, false, false, "-"},
      {24.0f,  None,  None,  false, false, false, "-"},  // a TimeCycle of exactly 1 stays
  };
  // clang-format on
  Countryside c;
  // The priming step and the first frame are spent here, before the freeze, so that each stepAt
  // below accounts for exactly one change of the levels.
  c.frames(1);
  c.freeze();
  for (const WindowCase& w : cases) {
    // Every case starts again from the middle of the range, 0.5 for the sun and 0.1 for the fog,
    // where no limit stops a ramp. The clock's own sunRate and fogRate must be reset as well,
    // because a ramp moves those and copies them to the scene.
    c.render().ambientIntensity = 0.5f;
    c.sun->intensity = 0.5f;
    writeField(*c.clock, "sunRate", 0.5f);
    c.render().fogDensity = 0.1f;
    writeField(*c.clock, "fogRate", 0.1f);
    c.stepAt(w.hours);
    if (isWindowBound(w.hours)) {
      // The windows leave their bounds out, so a clock one rounding step off would land on the
      // other side and test the wrong case. At 17.0 the lamps are still out, at 17.01 they are
      // lit.
      ASSERT_EQ(c.clock->realTime, w.hours) << "not on the bound";
    }
    EXPECT_NEAR(c.clock->realTime, w.hours, 1e-5f);
    // One step up or down from the start: 0.5008 when the sun rises, 0.4992 when it falls, and 0.5
    // unchanged outside its windows.
    const float sun = w.sun == Rises ? 0.5f + kSunRate : w.sun == Falls ? 0.5f - kSunRate : 0.5f;
    const float fog = w.fog == Rises ? 0.1f + kFogRate : w.fog == Falls ? 0.1f - kFogRate : 0.1f;
    EXPECT_FLOAT_EQ(c.render().ambientIntensity, sun) << w.hours;
    EXPECT_FLOAT_EQ(c.sun->intensity, sun) << w.hours;
    EXPECT_FLOAT_EQ(c.render().fogDensity, fog) << w.hours;
    EXPECT_EQ(lampsState(c), w.lamps ? "on" : "off") << w.hours;
    EXPECT_EQ(sparrowsState(c), w.sparrows ? "on" : "off") << w.hours;
    EXPECT_EQ(c.active("Sky/Birds/Crow"), w.crow) << w.hours;
    EXPECT_EQ(c.bellsRinging(), w.bells) << w.hours;
  }
  // The loop indices are left at the lists' lengths.
  EXPECT_EQ(readField(*c.clock, "ObjLenth"), 3);
  EXPECT_EQ(readField(*c.clock, "SprLenth"), 3);
}

TEST(DayNightCycleStages, AtSevenTheLampsGoOutAndTheSunHoldsUntilSevenNine) {
  Countryside c;
  // From 6.95 to 7.25 is about 225 steps. The fall before seven takes only some 0.03 off the 0.5,
  // so the level stays clear of 0 and the hold at seven comes from the window, not from the limit.
  c.clock->TimeCycle = cycleFor(6.95f);
  c.render().ambientIntensity = 0.5f;
  c.sun->intensity = 0.5f;
  writeField(*c.clock, "sunRate", 0.5f);
  ChangeLog log;
  // Read before the loop so that the first frame already compares as "falls". That becomes the
  // baseline, and the log opens with the hold at 7.00.
  float before = c.render().ambientIntensity;
  while (c.clock->realTime < 7.25f) {
    c.frames(1);
    const float now = c.render().ambientIntensity;
    log.watch("sun", now < before ? "falls" : now > before ? "rises" : "holds", c.clock->realTime);
    log.watch("lamps", lampsState(c), c.clock->realTime);
    before = now;
  }
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"sun:holds@7.00", "lamps:off@7.00", "sun:rises@7.15"}));
}

// The limit is tested before the step, not after it. From 0.0005 a step of 0.0008 is still taken
// and ends at -0.0003, and then the level rests there; at dawn 0.9995 ends at 1.0003 in the same
// way.
TEST(DayNightCycleStages, OneLevelDrivesSunAndAmbientAndPassesItsLimitByOneStep) {
  struct Case {
    const char* what;
    float hours, ambient, sun, sunRate;
    float afterOne, afterTwo;  // the ambient and the sun after one and after two steps
  };
  // Both starts lie closer to their limit than one step of 0.0008, so the first step is sure to
  // cross it.
  const float a = 0.0005f;
  const float b = 0.9995f;
  // clang-format off
  const std::vector<Case> cases = {
      {"dusk passes 0 once",       20, a,    0.5f, a,    a - kSunRate,    a - kSunRate},
      {"dawn passes 1 once",       12, b,    0.5f, b,    b + kSunRate,    b + kSunRate},
      // The clock's level, not the scene's, is what moves: the first change jumps to it.
      {"the level is the clock's", 20, 0.3f, 0.3f, 1.0f, 1.0f - kSunRate, 1.0f - 2 * kSunRate},
  };
  // clang-format on
  for (const Case& k : cases) {
    // A fresh scene for each case, so that no level is carried over from the one before.
    Countryside c;
    c.frames(1);
    c.freeze();
    c.render().ambientIntensity = k.ambient;
    c.sun->intensity = k.sun;
    writeField(*c.clock, "sunRate", k.sunRate);
    c.stepAt(k.hours);
    EXPECT_FLOAT_EQ(c.render().ambientIntensity, k.afterOne) << k.what;
    EXPECT_FLOAT_EQ(c.sun->intensity, k.afterOne) << k.what;
    c.stepAt(k.hours);
    EXPECT_FLOAT_EQ(c.render().ambientIntensity, k.afterTwo) << k.what;
    EXPECT_FLOAT_EQ(c.sun->intensity, k.afterTwo) << k.what;
    EXPECT_FLOAT_EQ(c.hidden("sunRate"), k.afterTwo) << k.what;
  }
}

// A step needs both values short of the limit: below 1 by day, above 0 at dusk. Each case puts
// just one of them at or past it, and that alone must stop both.
TEST(DayNightCycleStages, TheLevelHoldsWhileEitherTheSunOrTheAmbientHasArrived) {
  struct Case {
    const char* what;
    float hours, ambient, sun;
  };
  const std::vector<Case> cases = {
      {"bright ambient, dim sun, by day", 12, 1.0f, 0.5f},
      {"dim ambient, bright sun, by day", 12, 0.5f, 1.2f},
      {"dark sun, grey ambient, at dusk", 20, 0.5f, 0.0f},
      {"dark ambient, lit sun, at dusk", 20, -0.1f, 0.5f},
  };
  for (const Case& k : cases) {
    Countryside c;
    c.frames(1);
    c.freeze();
    c.render().ambientIntensity = k.ambient;
    c.sun->intensity = k.sun;
    // 0.7 matches none of the scene's values, so a step that copied the level to the sun or the
    // ambient would show at once.
    writeField(*c.clock, "sunRate", 0.7f);
    c.stepAt(k.hours);
    EXPECT_EQ(c.render().ambientIntensity, k.ambient) << k.what;
    EXPECT_EQ(c.sun->intensity, k.sun) << k.what;
    EXPECT_EQ(c.hidden("sunRate"), 0.7f) << k.what;
  }
}

TEST(DayNightCycleStages, MorningFogStartsFromTheClocksLevelAndClearsDownTo003) {
  Countryside c;
  c.render().fogDensity = 0.004f;
  c.frames(1);
  c.freeze();
  ASSERT_FLOAT_EQ(c.render().fogDensity, 0.004f);
  c.stepAt(3.0f);  // thinner than the morning's limit: set from the clock's own 0.03
  // One rising step gives 0.03008, not 0.00408: the scene's thin haze is replaced by the clock's
  // level, not added to.
  EXPECT_FLOAT_EQ(c.render().fogDensity, 0.03f + kFogRate);
  c.stepAt(12.0f);
  // The falling step takes off what the morning step added, 0.03008 back to 0.03.
  EXPECT_FLOAT_EQ(c.render().fogDensity, 0.03f);
  c.stepAt(12.0f);  // not above 0.03 any more: it rests
  EXPECT_FLOAT_EQ(c.render().fogDensity, 0.03f);
  // From 22 to 2 the fog stays as it is, whatever it is.
  c.render().fogDensity = 0.2f;
  // 0.2 is well above 0.03, so a thinning step at one of these hours would show. The hours lie on
  // both sides of midnight.
  for (float hours : {22.5f, 23.9f, 0.5f, 1.9f}) {
    c.stepAt(hours);
    EXPECT_FLOAT_EQ(c.render().fogDensity, 0.2f) << hours;
  }
}

// The ramps still run through their windows but add 0, so the exact compare holds all day. The
// loop checks once a second, 360 times in all.
TEST(DayNightCycleStages, WithoutAFogMultiplierTheFogNeverChanges) {
  Countryside c(withLamps(R"("Sun#DayNightCycle.MultiplierFogDenisty": 0,)"));
  for (int i = 0; i < 50 * 360; i += 50) {
    c.frames(50);
    ASSERT_EQ(c.render().fogDensity, 0.03f) << c.clock->realTime;
  }
  EXPECT_EQ(c.hidden("fogRate"), 0.03f);
}

TEST(DayNightCycleStages, WithNoLampsTheWindowGlowIsLeftAsTheSceneSetIt) {
  // Both starts are needed: an unlit window would betray a clock that switches the glow on at 20,
  // and a lit one a clock that switches it off at 12.
  for (bool litAtStart : {false, true}) {
    Countryside c(R"("Sun#DayNightCycle.lights": [])");
    Material& windows = c.material("CottageWindows");
    if (litAtStart) windows.enableKeyword("_EMISSION");
    c.frames(1);
    c.freeze();
    for (float hours : {20.0f, 3.0f, 12.0f, 18.0f}) {
      c.stepAt(hours);
      EXPECT_EQ(c.windowsGlow(), litAtStart) << hours;
    }
    // The bulb is no longer in the clock's list, so the lamp hours pass it by and it stays dark
    // even after 18.0.
    EXPECT_FALSE(c.active("PorchLamp/Bulb"));
    EXPECT_EQ(readField(*c.clock, "ObjLenth"), 0);
  }
}

TEST(DayNightCycleStages, TheSunAndBothClocksFollowTheTime) {
  struct Case {
    float hours, hour, minute;
  };
  // The hour hand turns 30 degrees an hour and is not wrapped at noon: 15.5 gives 465, the same
  // pose as 105. The minute hand takes the fraction of the hour times 360, so 3.25 gives 90.
  const std::vector<Case> cases = {
      {0.0f, 0, 0}, {3.25f, 97.5f, 90}, {6.0f, 180, 0}, {15.5f, 465, 180}, {23.75f, 712.5f, 270},
  };
  Countryside c;
  c.frames(1);
  c.freeze();
  for (const Case& k : cases) {
    c.stepAt(k.hours);
    EXPECT_FLOAT_EQ(c.hidden("h"), k.hour) << k.hours;
    EXPECT_NEAR(c.hidden("m"), k.minute, 1e-3f) << k.hours;
    // Midnight points the sun straight down at -90, six o'clock is level at 0, and noon would be
    // 90.
    const float pitch = k.hours / 24.0f * 360.0f - 90.0f;
    EXPECT_NEAR(c.hidden("rotate"), pitch, 1e-3f) << k.hours;
    EXPECT_LT(angle(c.object("Sky/Sun").localRotation(), Quat::euler(pitch, 90, 0)), 0.01f)
        << k.hours;
    for (const char* hand : {"Sky/Church/Clock/Hour", "Sky/CottageClock/Hour"}) {
      EXPECT_LT(angle(c.object(hand).localRotation(), Quat::euler(k.hour, 0, 0)), 0.01f)
          << k.hours << " " << hand;
    }
    for (const char* hand : {"Sky/Church/Clock/Minute", "Sky/CottageClock/Minute"}) {
      // The tolerance is wider than the hour hand's because taking the fraction of the hour and
      // multiplying it by 360 enlarges the clock's rounding error.
      EXPECT_LT(angle(c.object(hand).localRotation(), Quat::euler(k.minute, 0, 0)), 0.05f)
          << k.hours << " " << hand;
    }
  }
}

// ---- The church bells ----------------------------------------------------------------------

TEST(DayNightCycleBells, SleepingFromOneWindowIntoAnotherRestartsTheBellsWithTheNewStrike) {
  Countryside c;
  std::vector<std::string> heard;
  c.engine.onEvent([&](const Event& e) {
    if ((e.type == "sound_played" || e.type == "sound_stopped") &&
        e.data.value("object", "") == "Sky/Church/Bells") {
      // Cutting the first six characters drops "sound_", which leaves "played" or "stopped" before
      // the clip's name.
      heard.push_back(e.type.substr(6) + ":" + e.data["clip"].get<std::string>());
    }
  });
  c.frames(1);
  c.freeze();
  c.stepAt(6.0f);
  c.stepAt(6.1f);  // still inside: the strikes go on, not again from the start
  // The jump from 6.1 to 9.0 skips the silence between the windows, so the old strike has to be
  // stopped and the new one started within this one step, in that order.
  c.stepAt(9.0f);
  c.stepAt(10.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"played:BellStrike6", "stopped:BellStrike6",
                                             "played:BellStrike9", "stopped:BellStrike9"}));
  // 10.0 is outside every bell window, and the step there leaves the bells switched off as well as
  // silent.
  EXPECT_FALSE(c.bells().enabled());
}

}  // namespace
}  // namespace glowplug::test
