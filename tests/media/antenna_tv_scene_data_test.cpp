// The antenna television as scene data: the piece's interaction targets reach the set, a
// placement can give it another programme, and a half-wired or mis-set television says so once
// at start instead of crashing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/interactable.h"
#include "player/turner.h"
#include "tests/media/antenna_tv_room.h"

namespace glowplug::test {
namespace {

// Fires a target's wired list the way the interaction buttons do.
void fire(TvRoom& tv, const std::string& target, const std::string& list) {
  SceneObject& o = tv.part(target);
  if (list == "Interact") {
    ASSERT_NE(o.component<Interactable>(), nullptr) << target << " is no interaction target";
    o.component<Interactable>()->onInteract.invoke();
    return;
  }
  ASSERT_NE(o.component<Turner>(), nullptr) << target << " has no up and down";
  (list == "Up" ? o.component<Turner>()->Up : o.component<Turner>()->Down).invoke();
}

std::string state(TellyUnit& t) {
  return std::string(t.SwitchOn ? "on" : "off") + "/" + (t.Antenned ? "up" : "down") + "/" +
         std::to_string(static_cast<int>(t.TunerIndex)) + "/" +
         std::to_string(static_cast<int>(t.VolumeIndex));
}

// Each target of the piece does its one thing; the tuner only ever turns forwards.
TEST(TellyPiece, InteractionTargetsReachTheSet) {
  TvRoom tv;
  ASSERT_TRUE(tv.room.engine.logLines().empty()) << tv.room.engine.logLines().front();
  const std::vector<std::vector<std::string>> targets = {
      {"MainSwitch", "Interact"}, {"AntennaHinge/Rod", "Interact"}, {"Tuner", "Interact"},
      {"VolumeKnob", "Up"},       {"VolumeKnob", "Down"},           {"VolumeKnob", "Down"}};
  std::string log = state(tv.telly());
  for (const auto& target : targets) {
    fire(tv, target[0], target[1]);
    log += " " + state(tv.telly());
  }
  EXPECT_EQ(log, "off/down/0/6 on/down/0/6 on/up/0/6 on/up/1/6 on/up/1/7 on/up/1/6 on/up/1/5");
  EXPECT_EQ(tv.picture(), "channel*");
}

// The lead can give the set another programme through "set".
TEST(TellyPlacement, ChannelTakesTheVideoThePlacementGives) {
  TvRoom tv(R"({"#TellyUnit.FirstChannel": "CountryNews"})", "",
            R"({"videos": [{"name": "CountryNews", "length": 900}]})");
  tv.press("TuneUp");
  tv.press("LiftUpTheAntenna");
  tv.press("SwitchOnTheTV");
  EXPECT_EQ(tv.player().clip->name(), "CountryNews");
  EXPECT_TRUE(tv.player().isPlaying());
}

// A set with no parts at all still counts its positions and steps and lights nothing.
TEST(TellyWiring, BareSetReportsEachMissingPartOnceAndStillCounts) {
  RadioRoom room(R"({"name": "Bare", "components": [{"type": "TellyUnit"}]})");
  const auto& lines = room.engine.logLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.front(),
            "Bare#TellyUnit: MainSwitchTransform is not set; that part of the television stays "
            "still, dark or silent");
  EXPECT_EQ(lines.back(),
            "Bare#TellyUnit: FullRangeSpeakerSource is not set; that part of the television "
            "stays still, dark or silent");
  auto& set = *room.object("Bare").component<TellyUnit>();
  for (const char* op : {"SwitchOnTheTV", "LiftUpTheAntenna", "TuneUp", "VolumeUp", "VolumeUp",
                         "VolumeDown", "LiftUpTheAntenna", "SwitchOnTheTV"}) {
    RadioRoom::press(set, op);
  }
  room.engine.frame();
  EXPECT_EQ(lines.size(), 11u) << "nothing more is logged while it is used";
  EXPECT_EQ(state(set), "off/down/1/1");
}

struct Miswired {
  const char* name;
  const char* set;    // "set" overrides of the placement
  const char* extra;  // further top-level objects
  const char* line;   // the one line logged at start
};

void PrintTo(const Miswired& c, std::ostream* os) {
  *os << c.name;
}

const Miswired kMiswired[] = {
    {"TunerBetweenPositions", R"({"#TellyUnit.TunerIndex": 1.5})", "",
     "Telly#TellyUnit: TunerIndex is 1.5, expected a whole number from 0 to 7; the channel never "
     "comes in until the tuner has come round to 0"},
    {"TunerPastSeven", R"({"#TellyUnit.TunerIndex": 9})", "",
     "Telly#TellyUnit: TunerIndex is 9, expected a whole number from 0 to 7; the channel never "
     "comes in until the tuner has come round to 0"},
    {"VolumeAboveTwelve", R"({"#TellyUnit.VolumeIndex": 13})", "",
     "Telly#TellyUnit: VolumeIndex is 13, expected a whole number from 0 to 12; the volume knob "
     "stops short of its ends"},
    {"PlayerOutsideTheScreen", R"({"#TellyUnit.ScreenPlayer": "Projector"})",
     R"(, {"name": "Projector", "components": [{"type": "VideoPlayer"}]})",
     "Telly#TellyUnit: ScreenPlayer is on Projector, outside CRT_Screen Telly/Set/Picture; the "
     "picture does not follow the set"},
    {"PlayerThatWaitsToBeStarted", R"({"Set/Picture#VideoPlayer.playOnAwake": false})", "",
     "Telly#TellyUnit: ScreenPlayer does not play on awake; the screen stays without a "
     "picture"},
};

class MiswiredTelly : public ::testing::TestWithParam<Miswired> {};

INSTANTIATE_TEST_SUITE_P(Cases, MiswiredTelly, ::testing::ValuesIn(kMiswired),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(MiswiredTelly, SaysOnceWhatIsWrongAndKeepsWorking) {
  TvRoom tv(GetParam().set, GetParam().extra);
  ASSERT_EQ(tv.room.engine.logLines(), std::vector<std::string>{GetParam().line});
  for (int i = 0; i < 10; ++i) tv.press("TuneUp");
  tv.press("SwitchOnTheTV");
  tv.press("VolumeUp");
  tv.frames(2);
  EXPECT_EQ(tv.room.engine.logLines().size(), 1u);
  EXPECT_TRUE(tv.telly().SwitchOn);
}

// From a position between the whole ones, the tuner comes round to 0 and then finds the channel.
TEST(TellyWiring, TunerBetweenPositionsRecoversAfterComingRound) {
  TvRoom tv(R"({"#TellyUnit.TunerIndex": 5.5})");
  tv.press("LiftUpTheAntenna");
  tv.press("SwitchOnTheTV");
  std::string log;
  for (int i = 0; i < 4; ++i) {
    tv.press("TuneUp");
    log += std::to_string(tv.telly().TunerIndex) + ":" + tv.picture() + " ";
  }
  EXPECT_EQ(log, "6.500000:noise* 7.500000:noise* 0.000000:noise* 1.000000:channel* ");
}

}  // namespace
}  // namespace glowplug::test
