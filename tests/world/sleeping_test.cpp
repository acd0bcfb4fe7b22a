// Going to bed in both locations: the town's sleeper on the town's clock and weather, the
// countryside's on the second location's clock, each with a bed from scenes/pieces/bed.json
// (its sleep picture and sleeping sounds), the weather from scenes/pieces/weather.json and the
// countryside's sky from scenes/pieces/countryside_sky.json, run by the real frame loop at one
// physics step a frame. The hours slept and the sound are queued draws of the engine's
// generator, as a seed would give them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "player/interactable.h"
#include "tests/support/game_registry.h"
#include "world/day_cycle.h"
#include "world/day_night_cycle.h"
#include "world/sleeper.h"
#include "world/sleeping_system.h"
#include "world/snow.h"

namespace glowplug::test {
namespace {

constexpr double kStep = 0.02;

class Bedrooms {
 public:
  explicit Bedrooms(int hour = 22) {
    engine.targetFrameRate = 50;  // one physics step a frame
    engine.deviceHour = hour;
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot")
        sounds.push_back(e.data["object"].get<std::string>() + ":" +
                         e.data["clip"].get<std::string>());
    });
    const std::string text = R"({
      "layers": {"Default": 0, "Interactable": 6},
      "objects": [
        {"name": "Sun", "components": [
           {"type": "DayCycle", "DayLength": 2880, "LightUpdate": 20,
            "MaxIntensitySun": 1, "MaxIntensityAmbient": 1, "MaxIntensityReflection": 1,
            "SunLight": "Sun", "Sparrows": "Stand/Sparrows", "Crow": "Stand/Crow",
            "Lanterns": "Stand/Lanterns", "Subwoofer": "Stand/Night", "TV_Screen": "Stand/Screen"},
           {"type": "Light", "kind": "Directional"}]},
        {"name": "Stand", "children": [{"name": "Sparrows"}, {"name": "Crow"}, {"name": "Lanterns"},
                                       {"name": "Night"}, {"name": "Screen", "active": false}]},
        {"piece": "pieces/weather.json", "name": "Weather"},
        {"name": "Sleeper", "components": [
           {"type": "Sleeper", "CycleScript": "Sun", "SnowSystemScript": "Weather",
            "image": "Flat/SleepPicture", "sleepingSource": "Flat/Sleeping",
            "clips": ["SleepBreathingSoft", "SleepBreathingDeep", "SleepSighs"]}]},
        {"piece": "pieces/bed.json", "name": "Flat",
         "set": {"Mattress#Interactable.onInteract": ["/Sleeper#Sleeper.GoingSleep"]}},
        {"piece": "pieces/countryside_sky.json", "name": "Sky", "position": [0, 0, 200]},
        {"name": "CottageSleeper", "components": [
           {"type": "SleepingSystem", "dayNightCycle": "Sky/Sun",
            "image": "Cottage/SleepPicture", "sleepingSource": "Cottage/Sleeping",
            "clips": ["SleepBreathingSoft", "SleepBreathingDeep", "SleepSighs"]}]},
        {"piece": "pieces/bed.json", "name": "Cottage", "position": [3, 0, 0],
         "set": {"Mattress#Interactable.onInteract": ["/CottageSleeper#SleepingSystem.isSleep"]}}
      ]})";
    engine.setScene(loadSceneFromText(engine, text, "bedrooms.json",
                                      std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes"));
    engine.frame();
  }

  SceneObject& object(const std::string& path) {
    SceneObject* o = engine.scene()->find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  DayCycle& town() { return *object("Sun").component<DayCycle>(); }
  DayNightCycle& country() { return *object("Sky/Sun").component<DayNightCycle>(); }
  Sleeper& sleeper() { return *object("Sleeper").component<Sleeper>(); }
  SleepingSystem& cottage() { return *object("CottageSleeper").component<SleepingSystem>(); }
  Snow& weather() { return *object("Weather").component<Snow>(); }

  // The bed's use button, as the interaction ray fires it.
  void goToBed(const std::string& bed) {
    object(bed + "/Mattress").component<Interactable>()->onInteract.invoke();
  }
  // Sleeps `hours` (the float draw) to the sound `clip` (the index draw) from `hourNow`.
  void sleep(const std::string& bed, float hourNow, double hours, double clip = 0) {
    if (bed == "Flat") {
      town().RealTime = hourNow;
    } else {
      country().realTime = hourNow;
    }
    engine.random().queue(hours);
    engine.random().queue(clip);
    goToBed(bed);
  }
  float slept(Component& sleeping) {
    return sleeping.type().field("sleepTime")->get(sleeping).get<float>();
  }
  bool pictureShows(const std::string& bed) {
    return object(bed + "/SleepPicture").activeInHierarchy();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  void seconds(double s) { steps(static_cast<int>(s / kStep + 0.5)); }

  Engine engine{gameRegistry(), nullptr};
  std::vector<std::string> sounds;
};

// ---- the clock jumps ----------------------------------------------------------------------

struct JumpCase {
  const char* name;
  const char* bed;    // "Flat": the town's sleeper; "Cottage": the countryside's
  float hourNow;      // the clock when the player goes to bed
  double hoursDrawn;  // the value the float draw is given (clamped into the sleeper's range)
  float hoursSlept;   // what the sleeper makes of it
  double fraction;    // the clock's share of the day right after
};

void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.name;
}

const JumpCase kJumpCases[] = {
    {"TownPastMidnight", "Flat", 22, 5, 5, 3.0 / 24},
    {"TownToExactlyMidnightIsAWholeDay", "Flat", 20, 4, 4, 1.0},
    {"TownMorningToAfternoon", "Flat", 9, 6.5, 6.5, 15.5 / 24},
    {"TownAtLeastThreeHours", "Flat", 22, 0, 3, 1.0 / 24},
    {"TownAtMostTwelveHours", "Flat", 22, 100, 12, 10.0 / 24},
    {"CottagePastMidnight", "Cottage", 19.5f, 7, 7, 2.5 / 24},
    {"CottageAtLeastSixHours", "Cottage", 19.5f, 0, 6, 1.5 / 24},
    {"CottageAtMostTwelveHours", "Cottage", 8, 100, 12, 20.0 / 24},
};

class SleepJump : public ::testing::TestWithParam<JumpCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, SleepJump, ::testing::ValuesIn(kJumpCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(SleepJump, MovesTheClockOnByTheHoursSleptAndWrapsPastMidnight) {
  const JumpCase& c = GetParam();
  Bedrooms rooms;
  rooms.sleep(c.bed, c.hourNow, c.hoursDrawn);
  const bool town = std::string(c.bed) == "Flat";
  EXPECT_FLOAT_EQ(rooms.slept(town ? static_cast<Component&>(rooms.sleeper())
                                   : static_cast<Component&>(rooms.cottage())),
                  c.hoursSlept);
  const double fraction = town ? rooms.town().CycleTime : rooms.country().TimeCycle;
  EXPECT_NEAR(fraction, c.fraction, 1e-6);
  // Only the clock's share of the day is written; its hour follows at its next step.
  rooms.steps(1);
  const double hour = town ? rooms.town().RealTime : rooms.country().realTime;
  EXPECT_NEAR(hour, std::fmod(c.fraction * 24, 24.0001), 0.01);
}

// A sleep that ends on the stroke of midnight leaves the town's clock at a whole day; the next
// step takes it past 1, just over 24 hours for that one step, and the day starts again.
TEST(SleepJump, TheTownsClockWrapsTheStepAfterAWholeDay) {
  Bedrooms rooms;
  rooms.sleep("Flat", 20, 4);
  EXPECT_EQ(rooms.town().CycleTime, 1.0);
  rooms.steps(1);
  EXPECT_GT(rooms.town().RealTime, 24.0f);
  EXPECT_LT(rooms.town().RealTime, 24.001f);
  EXPECT_EQ(rooms.town().CycleTime, 0.0);
  rooms.steps(1);
  EXPECT_LT(rooms.town().RealTime, 0.001f);
}

TEST(SleepJump, EqualBoundsSleepExactlyThatLong) {
  Bedrooms rooms;
  rooms.sleeper().minSleeping = rooms.sleeper().maxSleeping = 7;
  for (int night = 0; night < 3; ++night) {
    rooms.goToBed("Flat");
    EXPECT_FLOAT_EQ(rooms.slept(rooms.sleeper()), 7) << "night " << night;
  }
}

// ---- the picture and the sound ----------------------------------------------------------------

class SleepPicture : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Beds, SleepPicture, ::testing::Values("Flat", "Cottage"),
                         [](const auto& param) { return std::string(param.param); });

TEST_P(SleepPicture, CoversTheScreenForSixteenSeconds) {
  Bedrooms rooms;
  EXPECT_FALSE(rooms.pictureShows(GetParam()));
  rooms.sleep(GetParam(), 12, 5);
  EXPECT_TRUE(rooms.pictureShows(GetParam()));
  rooms.seconds(15.9);
  EXPECT_TRUE(rooms.pictureShows(GetParam()));
  rooms.seconds(0.2);
  EXPECT_FALSE(rooms.pictureShows(GetParam()));
}

// A second sleep while the picture shows moves the clock again; the first sleep's end hides the
// picture all the same.
TEST_P(SleepPicture, TheFirstSleepsEndHidesItWhenTheySleepAgainUnderIt) {
  Bedrooms rooms;
  rooms.sleep(GetParam(), 12, 6);
  rooms.seconds(5);
  rooms.sleep(GetParam(), 16, 6);
  rooms.steps(1);
  const bool town = std::string(GetParam()) == "Flat";
  EXPECT_NEAR(town ? rooms.town().RealTime : rooms.country().realTime, 22, 0.01);
  rooms.seconds(10.9);
  EXPECT_TRUE(rooms.pictureShows(GetParam()));
  rooms.seconds(0.2);
  EXPECT_FALSE(rooms.pictureShows(GetParam()));
}

struct SoundCase {
  const char* name;
  double drawn;       // the value the index draw is given
  const char* heard;  // the one-shot on the bed's sleeping source
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.name;
}

class SleepSound : public ::testing::TestWithParam<SoundCase> {};

INSTANTIATE_TEST_SUITE_P(Clips, SleepSound,
                         ::testing::Values(SoundCase{"First", 0, "SleepBreathingSoft"},
                                           SoundCase{"SecondRoundedDown", 1.7,
                                                     "SleepBreathingDeep"},
                                           SoundCase{"Last", 2, "SleepSighs"},
                                           SoundCase{"PastTheEndIsTheLast", 9, "SleepSighs"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(SleepSound, OneOfTheSoundsPlaysOnceOnTheBedsSource) {
  for (const std::string bed : {"Flat", "Cottage"}) {
    Bedrooms rooms;
    rooms.sounds.clear();
    rooms.sleep(bed, 12, 5, GetParam().drawn);
    ASSERT_EQ(rooms.sounds.size(), 1u) << bed;
    EXPECT_EQ(rooms.sounds[0], bed + "/Sleeping:" + GetParam().heard);
    const AudioSource& source = *rooms.object(bed + "/Sleeping").component<AudioSource>();
    EXPECT_EQ(source.clip->name(), GetParam().heard) << bed;
  }
}

// ---- the weather --------------------------------------------------------------------------

// Each sleep in the town turns the weather: snow and fog stop, or clear air turns to snow; the
// countryside's bed leaves it alone.
TEST(SleepWeather, EverySleepInTheTownTurnsTheWeather) {
  Bedrooms rooms;
  const bool first = rooms.weather().isSnow;
  std::string log;
  for (const std::string bed : {"Flat", "Cottage", "Flat"}) {
    rooms.sleep(bed, 12, 5);
    rooms.steps(1);
    const bool snowing = rooms.weather().isSnow;
    EXPECT_EQ(rooms.object("Weather/Snow").activeInHierarchy(), snowing);
    EXPECT_EQ(rooms.engine.scene()->renderSettings.fog, snowing);
    log += std::string(log.empty() ? "" : " ") + (snowing == first ? "same" : "turned");
  }
  EXPECT_EQ(log, "turned turned same");
}

}  // namespace
}  // namespace glowplug::test
