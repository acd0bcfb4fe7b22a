// The antenna television set from its piece: which picture the tuner and antenna give and when
// it starts over, the tuner's eight positions, the volume knob, the sounds and the main switch.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math.h"
#include "tests/media/antenna_tv_room.h"

namespace glowplug::test {
namespace {

// The controls by the names used in the tables.
std::string operationFor(const std::string& control) {
  if (control == "switch") return "SwitchOnTheTV";
  if (control == "antenna") return "LiftUpTheAntenna";
  if (control == "tune") return "TuneUp";
  if (control == "vol+") return "VolumeUp";
  return "VolumeDown";
}

struct PictureCase {
  const char* name;
  std::vector<std::string> controls;  // pressed in order, a few frames apart
  const char* expected;               // the picture after each press (see TvRoom::picture)
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

const PictureCase kPictureCases[] = {
    {"OnAtRestShowsInterference", {"switch"}, "noise*"},
    {"ChannelNeedsPositionOneAndTheAntenna",
     {"switch", "tune", "antenna", "tune", "antenna"},
     "noise* noise* channel* noise* noise*"},
    {"LoweringAtTheChannelBringsInterferenceRaisingBringsItBack",
     {"tune", "antenna", "switch", "antenna", "antenna"},
     "dark dark channel* noise* channel*"},
    {"OnAtPositionTwoWithTheAntennaUpShowsInterference",
     {"tune", "tune", "antenna", "switch"},
     "dark dark dark noise*"},
    {"RaisingAwayFromTheChannelLeavesThePictureAlone",
     {"switch", "tune", "tune", "tune", "antenna"},
     "noise* noise* noise* noise* noise"},
    {"OffDarkensAndControlsWhileOffShowNothing",
     {"switch", "switch", "tune", "antenna", "switch"},
     "noise* dark dark dark channel*"},
    {"VolumeNeverTouchesThePicture", {"switch", "vol+", "vol-"}, "noise* noise noise"},
    {"EightPositionsRoundOnlyOneCarriesTheChannel",
     {"antenna", "switch", "tune", "tune", "tune", "tune", "tune", "tune", "tune", "tune"},
     "dark noise* channel* noise* noise* noise* noise* noise* noise* noise*"},
};

class TellyPicture : public ::testing::TestWithParam<PictureCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, TellyPicture, ::testing::ValuesIn(kPictureCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(TellyPicture, FollowsTheTunerAndTheAntenna) {
  TvRoom tv;
  ASSERT_TRUE(tv.room.engine.logLines().empty()) << tv.room.engine.logLines().front();
  std::string log;
  for (const auto& control : GetParam().controls) {
    tv.press(operationFor(control));
    log += (log.empty() ? "" : " ") + tv.picture();
    tv.frames(3);
  }
  EXPECT_EQ(log, GetParam().expected);
}

// The channel comes back from its very beginning, not from where it was when the antenna went
// down, and then plays on.
TEST(TellyPicture, ChannelStartsFromItsBeginningWhenTheAntennaGoesBackUp) {
  TvRoom tv;
  tv.press("TuneUp");
  tv.press("LiftUpTheAntenna");
  tv.press("SwitchOnTheTV");
  tv.frames(30);
  EXPECT_EQ(tv.picture(), "channel*");
  EXPECT_GT(tv.player().time(), 0.4);
  tv.press("LiftUpTheAntenna");
  tv.frames(30);
  EXPECT_EQ(tv.picture(), "noise*");
  tv.press("LiftUpTheAntenna");
  EXPECT_EQ(tv.picture(), "channel*");
  EXPECT_EQ(tv.player().time(), 0);
  tv.frames(6);
  EXPECT_NEAR(tv.player().time(), 6.0 / 60, 1e-6);
}

// Position 7 goes on to 0 and the knob snaps back to rest instead of turning on round.
TEST(TellyTuner, SevenGoesToZeroAndTheKnobSnapsBackToRest) {
  TvRoom tv;
  const Vec3 step = tv.telly().TunerVector;
  SceneObject& knob = tv.part("Tuner");
  for (int press = 1; press <= 9; ++press) {
    tv.press("TuneUp");
    const int position = press % 8;
    EXPECT_EQ(tv.telly().TunerIndex, static_cast<float>(position)) << "press " << press;
    const Quat expected =
        position == 0 ? Quat::identity() : Quat::euler(step * static_cast<float>(position));
    EXPECT_LT(Quat::angle(knob.localRotation(), expected), 0.01f) << "press " << press;
  }
}

// The knob stops at 0 and 12, sets the speaker to step / 12 and works with the set off.
TEST(TellyVolume, StepsBetweenZeroAndTwelveWhetherOnOrOff) {
  TvRoom tv;
  SceneObject& knob = tv.part("VolumeKnob");
  const Quat rest = knob.localRotation();
  const Vec3 step = tv.telly().VolumeVector;
  std::string log;
  auto record = [&] {
    log += std::to_string(static_cast<int>(tv.telly().VolumeIndex)) + ":" +
           std::to_string(static_cast<int>(std::lround(tv.speaker().volume * 12))) + " ";
  };
  for (int i = 0; i < 8; ++i) {
    tv.press("VolumeUp");
    record();
  }
  EXPECT_LT(Quat::angle(knob.localRotation(), rest * Quat::euler(step * 6)), 0.01f);
  for (int i = 0; i < 14; ++i) tv.press("VolumeDown");
  record();
  EXPECT_LT(Quat::angle(knob.localRotation(), rest * Quat::euler(step * -6)), 0.01f);
  EXPECT_EQ(tv.speaker().volume, 0);
  EXPECT_EQ(log, "7:7 8:8 9:9 10:10 11:11 12:12 12:12 12:12 0:0 ");
  EXPECT_EQ(tv.picture(), "dark");
}

// The speaker sits on the screen: it sounds while the set is on, at the knob's volume.
TEST(TellyVolume, SpeakerSoundsOnlyWhileTheSetIsOn) {
  TvRoom tv;
  EXPECT_FALSE(tv.speaker().isPlaying());
  tv.press("VolumeUp");
  tv.press("SwitchOnTheTV");
  EXPECT_TRUE(tv.speaker().isPlaying());
  EXPECT_FLOAT_EQ(tv.speaker().effectiveVolume(), 7.0f / 12);
  tv.press("SwitchOnTheTV");
  EXPECT_FALSE(tv.speaker().isPlaying());
}

struct SoundCase {
  const char* control;
  const char* click;  // the one-shot it plays; "-" for none
};

// One press each, in this order: on, antenna up, tune, volume, antenna down, off.
TEST(TellySounds, SwitchAndAntennaClickTunerAndVolumeAreSilent) {
  TvRoom tv;
  tv.room.takeClicks();
  const SoundCase cases[] = {{"switch", "TellySwitchOn"},
                             {"antenna", "TellyAntennaUp"},
                             {"tune", "-"},
                             {"vol+", "-"},
                             {"vol-", "-"},
                             {"antenna", "TellyAntennaDown"},
                             {"switch", "TellySwitchOff"},
                             {"antenna", "TellyAntennaUp"}};
  for (const auto& c : cases) {
    tv.press(operationFor(c.control));
    EXPECT_EQ(tv.room.takeClicks(), c.click) << c.control;
  }
}

// The switch goes 8 mm into the cabinet and back, the glass glows only while on, and the
// antenna swings up and back down to where it lay.
TEST(TellyParts, SwitchGlowAndAntennaFollowTheirStates) {
  TvRoom tv;
  SceneObject& button = tv.part("MainSwitch");
  SceneObject& antenna = tv.part("AntennaHinge");
  const Vec3 buttonRest = button.localPosition();
  const Quat antennaRest = antenna.localRotation();
  tv.press("SwitchOnTheTV");
  EXPECT_NEAR(button.localPosition().z - buttonRest.z, 0.008f, 1e-5f);
  EXPECT_TRUE(tv.glowing());
  tv.press("LiftUpTheAntenna");
  EXPECT_NEAR(Quat::angle(antenna.localRotation(), antennaRest), 65, 0.01f);
  tv.press("SwitchOnTheTV");
  EXPECT_NEAR(button.localPosition().z, buttonRest.z, 1e-5f);
  EXPECT_FALSE(tv.glowing());
  tv.press("LiftUpTheAntenna");
  EXPECT_LT(Quat::angle(antenna.localRotation(), antennaRest), 0.01f);
}

// The speaker carries the sound track of the picture shown: the programme with the channel, a
// hiss with interference, nothing with the set off.
TEST(TellySound, TheSpeakerCarriesThePicturesOwnTrack) {
  TvRoom tv;
  auto heard = [&tv] {
    const AudioSource& speaker = tv.speaker();
    return speaker.isPlaying() && speaker.clip ? speaker.clip->name() : std::string("silence");
  };
  std::string log = heard();
  for (const char* control : {"switch", "tune", "antenna", "antenna", "switch"}) {
    tv.press(operationFor(control));
    tv.frames(3);
    log += " " + heard();
  }
  EXPECT_EQ(log,
            "silence TellyInterferenceHiss TellyInterferenceHiss TellySound "
            "TellyInterferenceHiss silence");
}

}  // namespace
}  // namespace glowplug::test
