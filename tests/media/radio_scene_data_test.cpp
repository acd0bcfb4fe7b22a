// The radios as scene data: the pieces' interaction targets reach the sets, a placement can give
// a set other programmes, and half-wired or out-of-range sets say so once instead of crashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action_list.h"
#include "engine/audio_clip.h"
#include "player/interactable.h"
#include "player/turner.h"
#include "tests/media/radio_room.h"
#include "tests/support/fields.h"

namespace glowplug::test {
namespace {

// Fires a target's wired list the way the interaction buttons do.
void fire(RadioRoom& room, const std::string& target, const char* list) {
  SceneObject& o = room.object(target);
  // A Turner is looked for first because it holds two lists; any list name but "Up" runs Down. On
  // other targets the list name is ignored and onInteract runs.
  if (auto* turner = o.component<Turner>()) {
    (std::string(list) == "Up" ? turner->Up : turner->Down).invoke();
  } else {
    // ASSERT_NE needs a function returning void, and on failure it leaves only fire(), so the
    // calling test goes on to its next target.
    ASSERT_NE(o.component<Interactable>(), nullptr) << target << " is no interaction target";
    o.component<Interactable>()->onInteract.invoke();
  }
}

// One radio piece with the targets to fire, in order, on a single set. Each inner list holds
// exactly three strings, read by position.
struct Wiring {
  const char* piece;
  const char* type;
  // target object, list ("Up", "Down", "Interact"), the field it changes
  std::vector<std::vector<const char*>> targets;
  const char* expected;  // "field=value" after each target fired
};

std::string shown(const nlohmann::json& value) {
  // Steps may be stored as floating-point numbers, which dump() would write as "1.0"; the cast
  // gives "1". It also drops fractions, so 1.5 would show as "1". Booleans go through dump() as
  // "true" or "false".
  if (value.is_number()) return std::to_string(value.get<int>());
  return value.dump();
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Wiring. Without it a failing case would be printed as raw bytes.
void PrintTo(const Wiring& w, std::ostream* os) {
  *os << w.type;
}

// The order within a row matters: "Up" comes before "Down" so that the step goes 0, 1, 0 and both
// directions show a change. Toggles fire once and so end as true. Field names must match the set's
// own spelling, such as volIndex against VolIndex.
const Wiring kWirings[] = {
    {"pieces/radio.json",
     "KHz308",
     {{"VolumeKnob", "Up", "volIndex"},
      {"VolumeKnob", "Down", "volIndex"},
      {"TuningKnob", "Up", "tunIndex"},
      {"TuningKnob", "Down", "tunIndex"},
      {"Antenna", "Interact", "isAntened"}},
     "volIndex=1 volIndex=0 tunIndex=1 tunIndex=0 isAntened=true"},
    {"pieces/radio_kilohertz209.json",
     "Kilohertz209",
     {{"VolumeKnob", "Up", "volIndex"},
      {"VolumeKnob", "Down", "volIndex"},
      {"TuningKnob", "Up", "tunIndex"},
      {"TuningKnob", "Down", "tunIndex"}},
     "volIndex=1 volIndex=0 tunIndex=1 tunIndex=0"},
    {"pieces/radio_stryi201.json",
     "Stryi201",
     {{"VolumeKnob", "Up", "volIndex"},
      {"VolumeKnob", "Down", "volIndex"},
      {"TuningKnob", "Up", "tunIndex"},
      {"TuningKnob", "Down", "tunIndex"},
      {"AntennaHinge/Rod", "Interact", "isAntened"},
      {"LampSwitch", "Interact", "isLight"}},
     "volIndex=1 volIndex=0 tunIndex=1 tunIndex=0 isAntened=true isLight=true"},
    {"pieces/radio_kilohertz_controls.json",
     "KilohertzControls",
     {{"VolumeKnob", "Up", "VolIndex"},
      {"VolumeKnob", "Down", "VolIndex"},
      {"TuningKnob", "Up", "TuneIndex"},
      {"TuningKnob", "Down", "TuneIndex"},
      {"AntennaSwivel/Rod", "Interact", "IsAntenna"},
      {"LampSwitch", "Interact", "LightOn"}},
     "VolIndex=1 VolIndex=0 TuneIndex=1 TuneIndex=0 IsAntenna=true LightOn=true"},
};

class RadioPiece : public ::testing::TestWithParam<Wiring> {};

// The type becomes part of the test name, so it must be unique in the table and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pieces, RadioPiece, ::testing::ValuesIn(kWirings),
                         [](const auto& param) { return std::string(param.param.type); });

// Each target moves its field: a step up and back down, a toggle on.
TEST_P(RadioPiece, InteractionTargetsReachTheSet) {
  const Wiring& w = GetParam();
  RadioRoom room(std::string(R"({"piece": ")") + w.piece + R"(", "name": "Radio"})");
  // The message after << is evaluated only when the check fails, which is when the log has a first
  // line, so front() isn't called on an empty log.
  EXPECT_TRUE(room.engine.logLines().empty()) << room.engine.logLines().front();
  Component& set = room.component("Radio", w.type);
  std::string log;
  for (const auto& target : w.targets) {
    fire(room, std::string("Radio/") + target[0], target[1]);
    // The field is read right after its target fires, before the next target can move it again.
    log += std::string(log.empty() ? "" : " ") + target[2] + "=" + shown(readField(set, target[2]));
  }
  EXPECT_EQ(log, w.expected);
}

// The lead gives each placed set its own programmes through "set".
TEST(RadioPlacement, ChannelsTakeTheClipsThePlacementGives) {
  // The "set" keys name a child object, its component and the field; the values name clips
  // declared in the assets passed as the second argument.
  RadioRoom room(
      R"({"piece": "pieces/radio_kilohertz209.json", "name": "Radio",
          "set": {"Station1#AudioSource.clip": "MorningNews", "Station2#AudioSource.clip": "Folk"}})",
      R"({"clips": [{"name": "MorningNews", "length": 600}, {"name": "Folk", "length": 300}]})");
  Component& radio = room.component("Radio", "Kilohertz209");
  RadioRoom::press(radio, "VolUp", 10);
  // Tuning presses add up: 3 lands on Station1, and the 13 more below reach step 16 on Station2.
  // Noise is among the names asked for, so the checks also show that it is silent at both steps.
  RadioRoom::press(radio, "ChannelUp", 3);
  EXPECT_EQ(room.source("Radio/Station1").clip->name(), "MorningNews");
  EXPECT_EQ(room.heard("Radio", {"Noise", "Station1", "Station2"}), "Station1");
  RadioRoom::press(radio, "ChannelUp", 13);
  EXPECT_EQ(room.source("Radio/Station2").clip->name(), "Folk");
  EXPECT_EQ(room.heard("Radio", {"Noise", "Station1", "Station2"}), "Station2");
}

// A set placed alone, with no parts wired, the operations to press on it and the log it must
// produce at start.
struct BareSet {
  const char* type;
  std::vector<const char*> ops;
  size_t missing;  // references the set reports
  const char* firstLine;
};

void PrintTo(const BareSet& s, std::ostream* os) {
  *os << s.type;
}

// Each list presses volume up, down and up, which ends at 1 as the test expects. Antenna and light
// operations come in pairs, so both the on and the off path run without parts. Where a set has
// AntenaOn, a ChannelUp between the two presses also tunes with the antenna raised.
const BareSet kBareSets[] = {
    {"KHz308",
     {"VolUp", "VolDown", "VolUp", "ChannelUp", "ChannelDown", "AntenaOn", "ChannelUp", "AntenaOn"},
     9,
     "Bare#KHz308: antena is not set; that part of the radio stays still or silent"},
    {"Kilohertz209",
     {"VolUp", "VolDown", "VolUp", "ChannelUp", "ChannelDown", "ChannelUp"},
     8,
     "Bare#Kilohertz209: volume is not set; that part of the radio stays still or silent"},
    {"Stryi201",
     {"VolUp", "VolDown", "VolUp", "ChannelUp", "ChannelDown", "AntenaOn", "ChannelUp", "AntenaOn",
      "LightUp", "LightUp"},
     11,
     "Bare#Stryi201: antena is not set; that part of the radio stays still or silent"},
    {"KilohertzControls",
     {"VolumeUp", "VolumeDown", "VolumeUp", "TuneUp", "TuneDown", "TakeAntenna", "TakeAntenna",
      "SwitchOnTheLight", "SwitchOnTheLight"},
     10,
     "Bare#KilohertzControls: RotAntenna is not set; that part of the radio stays still or "
     "silent"},
};

class UnwiredRadio : public ::testing::TestWithParam<BareSet> {};

INSTANTIATE_TEST_SUITE_P(Sets, UnwiredRadio, ::testing::ValuesIn(kBareSets),
                         [](const auto& param) { return std::string(param.param.type); });

// A set with none of its parts still counts its steps, and says once at start what is missing.
TEST_P(UnwiredRadio, ReportsEachMissingPartOnceAndStillCountsSteps) {
  const BareSet& bare = GetParam();
  // The component gets only its type, so every reference keeps its unset default. The room's
  // constructor runs the first frame, and the reports are in the log before any operation is
  // pressed.
  RadioRoom room(std::string(R"({"name": "Bare", "components": [{"type": ")") + bare.type +
                 R"("}]})");
  const auto& lines = room.engine.logLines();
  // An assertion that ends the test, because front() on the next line needs at least one line.
  ASSERT_EQ(lines.size(), bare.missing);
  EXPECT_EQ(lines.front(), bare.firstLine);
  Component& set = room.component("Bare", bare.type);
  for (const char* op : bare.ops) RadioRoom::press(set, op);
  // One more frame runs after the presses, so per-frame work on the unwired set is covered by the
  // log check too.
  room.engine.frame();
  EXPECT_EQ(lines.size(), bare.missing) << "nothing more is logged while it is used";
  // KilohertzControls spells its volume field with a capital V. The type is wrapped in std::string
  // because == on two C strings would compare addresses.
  const char* volumeField = std::string(bare.type) == "KilohertzControls" ? "VolIndex" : "volIndex";
  EXPECT_EQ(readNumber(set, volumeField), 1);
}

struct OutOfRange {
  const char* type;
  // A JSON member without braces, spliced into the component's object after its type.
  const char* values;
  const char* line;
};

void PrintTo(const OutOfRange& c, std::ostream* os) {
  *os << c.type << " " << c.values;
}

// The cases cover a step above the range, a negative one and fractions. 25.5 lies between 0 and 30
// and is still reported, because a step must be whole.
const OutOfRange kOutOfRange[] = {
    {"KHz308", R"("volIndex": 15)",
     "Set#KHz308: volIndex is 15, expected a whole step from 0 to 10; the set may never switch "
     "on, off or find a station"},
    {"Kilohertz209", R"("volIndex": 0.5)",
     "Set#Kilohertz209: volIndex is 0.5, expected a whole step from 0 to 10; the set may never "
     "switch on, off or find a station"},
    {"Stryi201", R"("tunIndex": -2)",
     "Set#Stryi201: tunIndex is -2, expected a whole step from 0 to 20; the set may never switch "
     "on, off or find a station"},
    {"KilohertzControls", R"("TuneIndex": 25.5)",
     "Set#KilohertzControls: TuneIndex is 25.5, expected a whole step from 0 to 30; the set may "
     "never switch on, off or find a station"},
    {"KilohertzControls", R"("VolIndex": 13)",
     "Set#KilohertzControls: VolIndex is 13, expected a whole step from 0 to 12; the set may "
     "never switch on, off or find a station"},
};

class RadioSteps : public ::testing::TestWithParam<OutOfRange> {};

// No name generator here: KilohertzControls appears twice, and test names built from the type
// would collide. GoogleTest numbers the cases instead, and PrintTo shows the type and values.
INSTANTIATE_TEST_SUITE_P(Sets, RadioSteps, ::testing::ValuesIn(kOutOfRange));

TEST_P(RadioSteps, AStepTheSetCanNeverLeaveGoodlyIsReported) {
  const OutOfRange& c = GetParam();
  // For the first case this builds {"name": "Set", "components": [{"type": "KHz308", "volIndex":
  // 15}]}.
  RadioRoom room(std::string(R"({"name": "Set", "components": [{"type": ")") + c.type + R"(", )" +
                 c.values + "}]}");
  const auto& lines = room.engine.logLines();
  // The set has no parts either, so its missing references are logged as well. Counting the exact
  // line finds the range report among them and fails if it comes twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.line)), 1)
      << (lines.empty() ? "" : lines.back());
}

}  // namespace
}  // namespace glowplug::test
