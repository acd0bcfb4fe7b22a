// A television or a radio bought at the town's electronics shop, carried home and set up in the
// flat, played through the player's own controls: the flat's front door opened on the way, the
// set taken off the display and paid for, the bought box taken off the counter, carried into the
// living room and held at its place until it fits, installed, and the working set switched on and
// tuned in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

struct BoughtSet {
  const char* name;     // for the test's name
  const char* good;     // the bought box's name, as the shop's display and counter call it
  const char* display;  // where to stand at the display, and at the counter for the box
  const char* counter;
  const char* corner;    // the corner of the flat the set goes to, under Buildings/FlatMounts
  const char* route;     // from the hall towards the corner
  const char* stand;     // where the player stands at the corner, the route's end
  const char* switchOn;  // the lines that switch the installed set on
  const char* expected;  // what the last note of switchOn says once the set works
};

const char* const kShop = "Buildings/ElectronicsShop/";
const char* const kMounts = "Buildings/FlatMounts/";

const std::vector<BoughtSet> kSets = {
    {"Television", "Telly", "[15.2, 0, 4.6]", "[12.3, 0, 7.5]", "TvCorner",
     "[15.5, 0, 21.8] [13.4, 0, 22.5]", "[13.4, 0, 22.5]",
     // Closer to the set for its switches: on, the antenna up, the tuner to its channel.
     "walk-to [13.4, 0, 22.0] 0.15\n"
     "look-at Buildings/FlatMounts/TvCorner/Set/Set/MainSwitch 1\n"
     "interact\n"
     "look-at Buildings/FlatMounts/TvCorner/Set/Set/AntennaHinge/Rod 1\n"
     "interact\n"
     "look-at Buildings/FlatMounts/TvCorner/Set/Set/Tuner 1\n"
     "interact\n"
     "wait 0.5\n"
     "note working: picture {Buildings/FlatMounts/TvCorner/Set/Set/Picture.activeInHierarchy} "
     "{Buildings/FlatMounts/TvCorner/Set/Set/Picture#VideoPlayer.clip}\n",
     " working: picture true \"TellyFirstChannel\"\n"},
    {"Radio", "Kilohertz", "[15.2, 0, 5.5]", "[12.85, 0, 7.5]", "RadioCorner", "[16.3, 0, 24.5]",
     "[16.3, 0, 24.5]",
     // The volume up three steps (it switches the set on), the antenna up, tuned to step 3.
     "look-at Buildings/FlatMounts/RadioCorner/Set/VolumeKnob 1\n"
     "repeat 3\n  up\n  wait 0.2\nend\n"
     "look-at Buildings/FlatMounts/RadioCorner/Set/AntennaHinge/Rod 0.3\n"
     "interact\n"
     "look-at Buildings/FlatMounts/RadioCorner/Set/TuningKnob 1\n"
     "repeat 3\n  up\n  wait 0.2\nend\n"
     "note working: volume {Buildings/FlatMounts/RadioCorner/Set#Stryi201.volIndex} station "
     "muted {Buildings/FlatMounts/RadioCorner/Set/Station1#AudioSource.mute} at "
     "{Buildings/FlatMounts/RadioCorner/Set/Station1#AudioSource.volume} noise muted "
     "{Buildings/FlatMounts/RadioCorner/Set/Noise#AudioSource.mute}\n",
     " working: volume 3.0 station muted false at 0.3 noise muted true\n"},
};

std::string script(const BoughtSet& s) {
  const std::string shop = kShop, corner = std::string(kMounts) + s.corner, good = s.good;
  return "at 0 set Economy#RewardedAds.CurrentBalance 50\n"
         // The front door first: with a box in hand the view ray meets the box, not the door.
         "walk-via [8, 0, 0.5] [18.5, 0, 0.5] [18.5, 0, 12] [16, 0, 15] [16, 0, 17.3]\n"
         "walk-to [16, 0, 17.3] 0.2\n"
         "look-at Buildings/FlatFurniture/FrontDoor/Leaf 2\n"
         "interact\n"
         "wait 1.2\n"
         "walk-via [16, 0, 15] [18.5, 0, 12] [18.5, 0, 0.5] [8, 0, 0.5] [8, 0, 6] [10.5, 0, 6]\n"
         "wait-until " +
         shop +
         "Seller.activeInHierarchy 2\n"
         "walk-to " +
         s.display +
         " 0.3\n"
         "look-at " +
         shop + "Display/" + good +
         "_Mesh\n"
         "take\n"
         "walk-to [13.9, 0, 7.6] 0.3\n"
         "look-at " +
         shop +
         "Till/Register/PayKey\n"
         "interact\n"
         "walk-to " +
         s.counter +
         " 0.3\n"
         "look-at " +
         shop + "Goods/" + good +
         "\n"
         "take\n"
         "note in hand: {Player/Camera/Hand/" +
         good + ".active} installed: {" + corner +
         "/Set.activeInHierarchy}\n"
         "walk-via [10.5, 0, 6] [8, 0, 6] [8, 0, 0.5] [18.5, 0, 0.5] [18.5, 0, 12] [16, 0, 15] "
         "[16, 0, 17.5] [16, 0, 19.5] " +
         s.route +
         "\n"
         "walk-to " +
         s.stand +
         " 0.2\n"
         "look-at " +
         corner +
         "/Mount\n"
         "note fits: {HUD/FitsHere.active}\n"
         "install\n"
         "note installed: {" +
         corner + "/Set.activeInHierarchy} box shown: {" + corner + "/Mount/" + good +
         ".activeInHierarchy} fits: {HUD/FitsHere.active}\n" + s.switchOn;
}

class BoughtSetAtHome : public ::testing::TestWithParam<BoughtSet> {};

TEST_P(BoughtSetAtHome, CarriedHomeInstalledAndSwitchedOnItWorks) {
  const BoughtSet& s = GetParam();
  test::TempDataDir dir("glowplug_bought_set");
  dir.write("home.script", script(s));
  const RunResult r =
      test::runInProcess({"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
                          "--hour", "12", "--script", (dir.path() / "home.script").string()},
                         test::gameRegistry());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const auto has = [&](const std::string& line) { return r.out.find(line) != std::string::npos; };
  EXPECT_TRUE(has(" in hand: true installed: false\n")) << r.out;
  EXPECT_TRUE(has(" fits: true\n")) << r.out;
  EXPECT_TRUE(has(" installed: true box shown: false fits: false\n")) << r.out;
  EXPECT_TRUE(has(s.expected)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Flat, BoughtSetAtHome, ::testing::ValuesIn(kSets),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace glowplug
