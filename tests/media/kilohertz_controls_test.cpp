// The one-station Kilohertz set with its lamp, placed from its piece: the station comes through
// the interference at steps 26-27 and the raised antenna clears the interference there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/material.h"
#include "engine/math.h"
#include "tests/media/radio_room.h"
#include "tests/support/fields.h"

namespace glowplug::test {
namespace {

// Drives one radio set by operation name and checks the results as text or numbers: step indexes,
// unmuted channels, one-shot clips, part positions and the lamp. The fixture loads a new room for
// each test, so nothing carries over between tests. Within a test the presses add up, so each row
// of a step table starts where the row before it ended and the rows can't be reordered. Reading
// the clicks also clears them, so each expected string covers its own presses only.
const std::vector<std::string> kChannels = {"Station", "Interference"};

class KilohertzRadio : public ::testing::Test {
 protected:
  KilohertzRadio()
      : room(R"({"piece": "pieces/radio_kilohertz_controls.json", "name": "Radio"})") {}

  Component& radio() { return room.component("Radio", "KilohertzControls"); }
  // An unknown operation name fails the test inside RadioRoom::press but returns only from there,
  // so the test body carries on.
  void press(const char* op, int times = 1) { RadioRoom::press(radio(), op, times); }
  float number(const char* field) { return readNumber(radio(), field); }
  std::string tunedTo() { return room.tunedTo("Radio", kChannels); }
  // Reads the emission keyword of the material asset, not the lamp object's active flag, so the
  // glow and the lamp can be checked apart.
  bool lampLit() {
    return dynamic_cast<Material*>(room.scene().findAsset("KilohertzLamp"))
        ->isKeywordEnabled(kEmissionKeyword);
  }

  RadioRoom room;
};

TEST_F(KilohertzRadio, VolumeRunsToTwelveAndClicksTheSameAtBothEnds) {
  struct Step {
    const char* op;
    int times;
    const char* expected;  // "VolIndex clicks"
  };
  // The clip sounds only between 0 and 1, in both directions: eleven presses from 1 reach 12
  // without a click, and a press at either bound changes nothing and stays quiet.
  const Step steps[] = {
      {"VolumeDown", 1, "0 -"},  {"VolumeUp", 1, "1 RadioSwitchOn"},
      {"VolumeUp", 11, "12 -"},  {"VolumeUp", 1, "12 -"},
      {"VolumeDown", 11, "1 -"}, {"VolumeDown", 1, "0 RadioSwitchOn"},
      {"VolumeDown", 1, "0 -"},
  };
  for (const Step& step : steps) {
    press(step.op, step.times);
    EXPECT_EQ(std::to_string(static_cast<int>(number("VolIndex"))) + " " + room.takeClicks(),
              step.expected)
        << step.op << " x" << step.times;
    // Both channels carry the knob's volume, muted or not: step 6 gives 6 / 12 = 0.5 on each.
    for (const auto& channel : kChannels) {
      EXPECT_FLOAT_EQ(room.source("Radio/" + channel).volume, number("VolIndex") / 12) << channel;
    }
  }
  EXPECT_FALSE(lampLit()) << "the set has no scale glow of its own";
}

// The cases the set is known by: at 26 with the antenna down the station plays over the
// interference, raising the antenna there silences the interference.
TEST_F(KilohertzRadio, StationAndInterferenceFollowTuningAndAntenna) {
  struct Step {
    const char* op;
    int times;
    const char* expected;  // "TuneIndex channels clicks"
  };
  // The antenna matters only at 26 and 27. Raised at 26 it mutes the interference, yet at 28 the
  // interference is back although the antenna is still up. Three steps from 27 reach the bound of
  // 30, where a further press stays.
  const Step steps[] = {
      {"TakeAntenna", 1, "0 Interference AntennaOut"},  // off the station: channels untouched
      {"TakeAntenna", 1, "0 Interference AntennaIn"},
      {"TuneUp", 25, "25 Interference -"},
      {"TuneUp", 1, "26 Station+Interference -"},
      {"TakeAntenna", 1, "26 Station AntennaOut"},
      {"TuneUp", 1, "27 Station -"},
      {"TuneUp", 1, "28 Interference -"},
      {"TakeAntenna", 1, "28 Interference AntennaIn"},  // off the station: channels untouched
      {"TuneDown", 1, "27 Station+Interference -"},
      {"TakeAntenna", 1, "27 Station AntennaOut"},
      {"TakeAntenna", 1, "27 Station+Interference AntennaIn"},
      {"TuneUp", 3, "30 Interference -"},
      {"TuneUp", 1, "30 Interference -"},
      {"TuneDown", 30, "0 Interference -"},
      {"TuneDown", 1, "0 Interference -"},
  };
  for (const Step& step : steps) {
    press(step.op, step.times);
    // The volume stays at 0 throughout, so this reads the mute flags through tunedTo(); heard()
    // would give "silence" on each row.
    EXPECT_EQ(std::to_string(static_cast<int>(number("TuneIndex"))) + " " + tunedTo() + " " +
                  room.takeClicks(),
              step.expected)
        << step.op << " x" << step.times;
  }
}

TEST_F(KilohertzRadio, StationIsHeardThroughTheInterferenceOnceSwitchedOn) {
  press("TuneUp", 26);
  // Both channels are unmuted at step 26, but VolIndex is still 0 and heard() leaves out sources
  // without volume.
  EXPECT_EQ(room.heard("Radio", kChannels), "silence");
  press("VolumeUp", 6);
  EXPECT_EQ(room.heard("Radio", kChannels), "Station+Interference");
  EXPECT_FLOAT_EQ(room.source("Radio/Station").effectiveVolume(), 0.5f);
  press("TakeAntenna");
  EXPECT_EQ(room.heard("Radio", kChannels), "Station");
}

// Knobs, pointer, antenna and switch move by the piece's vectors, back by the same on the way
// down, and not at all at a bound.
TEST_F(KilohertzRadio, PartsMoveByTheConfiguredVectors) {
  // The turn per step is read from the set, so the expected knob angle follows the piece's data,
  // while the pointer's -0.003 per step is written out below.
  const auto v = readField(radio(), "VecTuning");
  const Vec3 vecTuning{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  SceneObject& pointer = room.object("Radio/Scale/Pointer");
  SceneObject& tuning = room.object("Radio/TuningKnob");
  SceneObject& rod = room.object("Radio/AntennaSwivel/Rod");
  const Vec3 pointerAt0 = pointer.localPosition();
  press("TuneUp", 30);
  EXPECT_NEAR(pointer.localPosition().x - pointerAt0.x, 30 * -0.003f, 1e-5f);
  // Comparing a turned direction avoids comparing quaternions, where q and -q stand for the same
  // rotation.
  const Vec3 knob = tuning.localRotation() * Vec3::right();
  const Vec3 expected = Quat::euler(30 * vecTuning) * Vec3::right();
  EXPECT_NEAR(knob.x, expected.x, 1e-4f);
  EXPECT_NEAR(knob.y, expected.y, 1e-4f);
  // This is the 31st step up, so the pointer must still be 30 * -0.003 = -0.09 from its start.
  press("TuneUp");
  EXPECT_NEAR(pointer.localPosition().x - pointerAt0.x, 30 * -0.003f, 1e-5f) << "bound";
  press("TuneDown", 30);
  EXPECT_NEAR(pointer.localPosition().x, pointerAt0.x, 1e-5f);

  const float rodY0 = rod.position().y;
  press("TakeAntenna");
  EXPECT_GT(rod.position().y - rodY0, 0.1f) << "the rod swings up";
  press("TakeAntenna");
  EXPECT_NEAR(rod.position().y, rodY0, 1e-5f);
}

TEST_F(KilohertzRadio, LampSwitchLightsTheLampAndTheScale) {
  SceneObject& lamp = room.object("Radio/Lamp");
  SceneObject& rocker = room.object("Radio/LampSwitch");
  std::string log;
  for (int i = 0; i < 3; ++i) {
    press("SwitchOnTheLight");
    // A level rocker keeps the z of its up direction near 0; the -0.1 threshold needs a tilt of
    // about 6 degrees.
    const float tilt = (rocker.localRotation() * Vec3::up()).z;
    log += std::string(log.empty() ? "" : " ") + (lamp.activeSelf() ? "lamp" : "dark") +
           (lampLit() ? "/glow" : "/dim") + (tilt < -0.1f ? "/tipped" : "/level") + ":" +
           room.takeClicks();
  }
  EXPECT_EQ(log,
            "lamp/glow/tipped:RadioSwitchOn dark/dim/level:RadioSwitchOff "
            "lamp/glow/tipped:RadioSwitchOn");
  EXPECT_EQ(tunedTo(), "Interference") << "the lamp is not the set's power";
}

}  // namespace
}  // namespace glowplug::test
