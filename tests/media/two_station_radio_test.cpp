// The three two-station radio sets (KHz308, Kilohertz209, Stryi201), each placed from its piece.
// Most behaviour is shared, so the cases run over a table of the three sets; what differs (the
// antenna, the lamp) has cases of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/math.h"
#include "tests/media/radio_room.h"
#include "tests/support/fields.h"

namespace glowplug::test {
namespace {

struct TwoStationKind {
  const char* type;
  const char* piece;
  const char* scaleMaterial;
  bool hasAntenna;
  float volumeTurn;  // degrees about Z per step up
  float tuningTurn;  // degrees about Z per step up
  Vec3 pointerMove;  // along the pointer's own axes per step up
};

void PrintTo(const TwoStationKind& kind, std::ostream* os) {
  *os << kind.type;
}

const TwoStationKind kKinds[] = {
    {"KHz308", "pieces/radio.json", "KHz308Scale", true, -36, 36, {0, 0.0035f, 0}},
    {"Kilohertz209",
     "pieces/radio_kilohertz209.json",
     "Kilohertz209Scale",
     false,
     31,
     72,
     {-0.00415f, 0, 0}},
    {"Stryi201", "pieces/radio_stryi201.json", "Stryi201Scale", true, 27, -36, {-0.00285f, 0, 0}},
};

const std::vector<std::string> kChannels = {"Noise", "Station1", "Station2"};

// Where a turned part's own X axis points, to compare rotations without angle wrapping.
Vec3 ownX(const SceneObject& o) {
  return o.localRotation() * Vec3::right();
}

void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TwoStationRadio : public ::testing::TestWithParam<TwoStationKind> {
 protected:
  // The radio stands turned a quarter round, so "own axes" and the scene's differ.
  explicit TwoStationRadio(const std::string& set = "{}")
      : room(std::string(R"({"piece": ")") + GetParam().piece +
             R"(", "name": "Radio", "rotation": [0, 90, 0], "set": )" + set + "}") {}

  Component& radio() { return room.component("Radio", GetParam().type); }
  void press(const char* op, int times = 1) { RadioRoom::press(radio(), op, times); }
  int tunIndex() { return readField(radio(), "tunIndex").get<int>(); }
  float volIndex() { return readNumber(radio(), "volIndex"); }
  std::string tunedTo() { return room.tunedTo("Radio", kChannels); }
  bool scaleLit() {
    auto* m = dynamic_cast<Material*>(room.scene().findAsset(GetParam().scaleMaterial));
    return m && m->isKeywordEnabled(kEmissionKeyword);
  }
  void raiseAntennaIfAny() {
    if (GetParam().hasAntenna) press("AntenaOn");
  }
  // Steps the tuning knob `times` times and logs "step:channel" wherever the channel changes.
  std::string sweep(const char* op, int times) {
    std::string log, last = tunedTo();
    for (int i = 0; i < times; ++i) {
      press(op);
      if (tunedTo() == last) continue;
      last = tunedTo();
      log += (log.empty() ? "" : " ") + std::to_string(tunIndex()) + ":" + last;
    }
    return log;
  }

  RadioRoom room;
};

INSTANTIATE_TEST_SUITE_P(Sets, TwoStationRadio, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.type); });

TEST_P(TwoStationRadio, StartsSilentOnNoiseAtStepZero) {
  EXPECT_EQ(tunedTo(), "Noise");
  EXPECT_EQ(room.heard("Radio", kChannels), "silence");
  EXPECT_FALSE(scaleLit());
  EXPECT_TRUE(room.engine.logLines().empty()) << room.engine.logLines().front();
}

// With the antenna up (or none to lower) the stations sit at steps 3-4 and 16-17.
TEST_P(TwoStationRadio, TuningFindsTwoStationsBetweenNoise) {
  raiseAntennaIfAny();
  EXPECT_EQ(sweep("ChannelUp", 21), "3:Station1 5:Noise 16:Station2 18:Noise");
  EXPECT_EQ(tunIndex(), 20);
  EXPECT_EQ(sweep("ChannelDown", 21), "17:Station2 15:Noise 4:Station1 2:Noise");
  EXPECT_EQ(tunIndex(), 0);
}

TEST_P(TwoStationRadio, AStationIsHeardAtTheVolumeOfTheKnob) {
  raiseAntennaIfAny();
  press("VolUp", 4);
  press("ChannelUp", 16);
  EXPECT_EQ(room.heard("Radio", kChannels), "Station2");
  EXPECT_FLOAT_EQ(room.source("Radio/Station2").effectiveVolume(), 0.4f);
  press("VolDown", 4);
  EXPECT_EQ(room.heard("Radio", kChannels), "silence");
  EXPECT_EQ(tunedTo(), "Station2") << "turning the volume down never retunes";
}

// Each step turns the knobs about their own Z axes and moves the pointer along its own axes;
// at a bound nothing moves.
TEST_P(TwoStationRadio, KnobsAndPointerMoveByTheSetsSteps) {
  const TwoStationKind& kind = GetParam();
  SceneObject& volume = room.object("Radio/VolumeKnob");
  SceneObject& tuning = room.object("Radio/TuningKnob");
  SceneObject& pointer = room.object("Radio/Scale/Pointer");
  const Vec3 pointerAt0 = pointer.position();
  const Vec3 pointerStepInScene = room.object("Radio").rotation() * kind.pointerMove;

  press("VolUp", 3);
  expectNear(ownX(volume), Quat::euler(0, 0, 3 * kind.volumeTurn) * Vec3::right(), "volume 3");
  press("VolDown");
  expectNear(ownX(volume), Quat::euler(0, 0, 2 * kind.volumeTurn) * Vec3::right(), "volume 2");

  press("ChannelUp", 5);
  expectNear(ownX(tuning), Quat::euler(0, 0, 5 * kind.tuningTurn) * Vec3::right(), "tuning 5");
  expectNear(pointer.position(), pointerAt0 + 5 * pointerStepInScene, "pointer at 5");
  press("ChannelUp", 15);
  const Vec3 pointerAt20 = pointer.position();
  const Vec3 tuningAt20 = ownX(tuning);
  press("ChannelUp");
  expectNear(pointer.position(), pointerAt20, "pointer stays at 20");
  expectNear(ownX(tuning), tuningAt20, "knob stays at 20");
  press("ChannelDown", 21);
  expectNear(pointer.position(), pointerAt0, "pointer back at 0");
  expectNear(ownX(tuning), Vec3::right(), "knob back at 0");
}

// The volume knob is the power switch: the first step clicks the set on and lights the scale,
// the last step down clicks it off; the steps between and beyond make no sound.
TEST_P(TwoStationRadio, VolumeKnobSwitchesTheSetOnAndOff) {
  struct Step {
    const char* op;
    int times;
    const char* expected;  // "volIndex lit|dark clicks"
  };
  const Step steps[] = {
      {"VolDown", 1, "0 dark -"},
      {"VolUp", 1, "1 lit RadioSwitchOn"},
      {"VolUp", 1, "2 lit -"},
      {"VolUp", 8, "10 lit -"},
      {"VolUp", 1, "10 lit -"},
      {"VolDown", 9, "1 lit -"},
      {"VolDown", 1, "0 dark RadioSwitchOff"},
      {"VolDown", 1, "0 dark -"},
  };
  const SceneObject& knob = room.object("Radio/VolumeKnob");
  for (const Step& step : steps) {
    press(step.op, step.times);
    const std::string state = std::to_string(static_cast<int>(volIndex())) + " " +
                              (scaleLit() ? "lit " : "dark ") + room.takeClicks();
    EXPECT_EQ(state, step.expected) << step.op << " x" << step.times;
    for (const auto& channel : kChannels) {
      EXPECT_FLOAT_EQ(room.source("Radio/" + channel).volume, volIndex() / 10) << channel;
    }
    expectNear(ownX(knob), Quat::euler(0, 0, volIndex() * GetParam().volumeTurn) * Vec3::right(),
               "knob follows the step");
  }
  EXPECT_EQ(tunedTo(), "Noise") << "volume never mutes or unmutes a channel";
}

// Starts on the first station, as a scene may, to show what a press leaves alone.
class RadioOnStation1 : public TwoStationRadio {
 protected:
  RadioOnStation1()
      : TwoStationRadio(R"({"Noise#AudioSource.mute": true, "Station1#AudioSource.mute": false})") {
  }
};

INSTANTIATE_TEST_SUITE_P(Sets, RadioOnStation1, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.type); });

TEST_P(RadioOnStation1, APressAtATuningBoundChangesNothing) {
  raiseAntennaIfAny();
  room.takeClicks();
  const Vec3 pointerAt0 = room.object("Radio/Scale/Pointer").position();
  press("ChannelDown");
  EXPECT_EQ(tunIndex(), 0);
  EXPECT_EQ(tunedTo(), "Station1");
  EXPECT_EQ(room.takeClicks(), "-");
  expectNear(room.object("Radio/Scale/Pointer").position(), pointerAt0, "pointer");
}

class AntennaRadio : public RadioOnStation1 {};

const TwoStationKind kAntennaKinds[] = {kKinds[0], kKinds[2]};
INSTANTIATE_TEST_SUITE_P(Sets, AntennaRadio, ::testing::ValuesIn(kAntennaKinds),
                         [](const auto& param) { return std::string(param.param.type); });

TEST_P(AntennaRadio, WithTheAntennaDownTuningLeavesTheChannelsAsTheyAre) {
  EXPECT_EQ(tunedTo(), "Station1");
  EXPECT_EQ(sweep("ChannelUp", 20), "");
  EXPECT_EQ(tunIndex(), 20);
}

// The antenna's own rule: down gives noise at any step; up brings in the station under the
// pointer and leaves the noise on between stations.
TEST_P(AntennaRadio, RaisingTheAntennaCatchesTheStationUnderThePointer) {
  std::string log;
  auto note = [&](const std::string& what) {
    log += (log.empty() ? "" : " ") + what + "=" + tunedTo();
  };
  press("AntenaOn");
  note("up@0");  // between stations: left as it was
  press("AntenaOn");
  note("down@0");
  press("ChannelUp", 16);
  note("tuned@16");
  press("AntenaOn");
  note("up@16");
  press("AntenaOn");
  note("down@16");
  press("ChannelDown", 6);
  press("AntenaOn");
  note("up@10");
  press("ChannelDown", 7);
  note("tuned@3");
  press("AntenaOn");
  note("down@3");
  EXPECT_EQ(log,
            "up@0=Station1 down@0=Noise tuned@16=Noise up@16=Station2 down@16=Noise up@10=Noise "
            "tuned@3=Station1 down@3=Noise");
}

TEST(KHz308Antenna, SlidesOutAndInWithItsClicks) {
  RadioRoom room(R"({"piece": "pieces/radio.json", "name": "Radio"})");
  Component& radio = room.component("Radio", "KHz308");
  SceneObject& antenna = room.object("Radio/Antenna");
  const float y0 = antenna.position().y;
  RadioRoom::press(radio, "AntenaOn");
  EXPECT_NEAR(antenna.position().y - y0, 0.11f, 1e-5f);
  EXPECT_EQ(room.takeClicks(), "AntennaOut");
  EXPECT_TRUE(readField(radio, "isAntened").get<bool>());
  RadioRoom::press(radio, "AntenaOn");
  EXPECT_NEAR(antenna.position().y - y0, 0, 1e-5f);
  EXPECT_EQ(room.takeClicks(), "AntennaIn");
}

TEST(Stryi201Antenna, FoldsUpAndDownOnItsHingeWithoutASound) {
  RadioRoom room(R"({"piece": "pieces/radio_stryi201.json", "name": "Radio"})");
  Component& radio = room.component("Radio", "Stryi201");
  SceneObject& rod = room.object("Radio/AntennaHinge/Rod");
  const float y0 = rod.position().y;
  RadioRoom::press(radio, "AntenaOn");
  EXPECT_NEAR(rod.position().y - y0, 0.12f, 1e-4f) << "the rod stands up over its hinge";
  RadioRoom::press(radio, "AntenaOn");
  EXPECT_NEAR(rod.position().y - y0, 0, 1e-4f);
  EXPECT_EQ(room.takeClicks(), "-");
}

TEST(Stryi201Lamp, PushSwitchTogglesTheLampWithClicks) {
  RadioRoom room(R"({"piece": "pieces/radio_stryi201.json", "name": "Radio"})");
  Component& radio = room.component("Radio", "Stryi201");
  const Light& lamp = *room.object("Radio/Lamp").component<Light>();
  SceneObject& button = room.object("Radio/LampSwitch");
  const float y0 = button.position().y;
  std::string log;
  for (int i = 0; i < 3; ++i) {
    RadioRoom::press(radio, "LightUp");
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s@%+.3f:%s", lamp.enabled() ? "on" : "off",
                  std::round((button.position().y - y0) * 1000) / 1000 + 0.0,
                  room.takeClicks().c_str());
    log += (log.empty() ? "" : " ") + std::string(entry);
  }
  EXPECT_EQ(log, "on@+0.008:RadioSwitchOn off@+0.000:RadioSwitchOff on@+0.008:RadioSwitchOn");
  EXPECT_EQ(room.tunedTo("Radio", kChannels), "Noise") << "the lamp is not the set's power";
}

}  // namespace
}  // namespace glowplug::test
