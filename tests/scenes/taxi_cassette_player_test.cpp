// The player's own cassette player in the town's taxi, through the player's own controls: taken
// out of the dashboard from the driver's seat (it comes out into the hand), carried to the
// electronics shop and laid on the counter, where the next payment sells it; or carried away and
// back and fitted again, when it plays as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

// Into the driver's seat and the cassette player out of the dashboard, then out of the car.
const std::string kTakeItOut =
    "walk-via [-1.2, 0, 3.2]\n"
    "walk-to Taxi/DriverZone 0.5\n"
    "wait-until Taxi/DriverZone#CarParenter.IsInZone == true 5\n"
    "tap Taxi/SeatButton\n"
    "wait-until Taxi/DriverZone#CarParenter.IsSeated == true 2\n"
    "note before: unit {Taxi/CassettePlayer.activeInHierarchy}\n"
    "look-at Taxi/CassettePlayer/Housing 1\n"
    "uninstall\n"
    "note removed: unit {Taxi/CassettePlayer.activeInHierarchy} in hand "
    "{Taxi/Player/Camera/Hand/CassettePlayerB.activeInHierarchy}\n"
    "tap Taxi/SeatButton\n"
    "wait-until Taxi/DriverZone#CarParenter.IsSeated == false 2\n";

RunResult play(const std::string& script) {
  test::TempDataDir dir("glowplug_cassette_out");
  dir.write("out.script", script);
  return test::runInProcess({"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
                             "--hour", "12", "--script", (dir.path() / "out.script").string()},
                            test::gameRegistry());
}

bool has(const RunResult& r, const std::string& line) {
  return r.out.find(line) != std::string::npos;
}

TEST(TaxiCassettePlayer, TakenOutAndLaidOnTheShopsCounterTheNextPaymentSellsIt) {
  const std::string till = "Buildings/ElectronicsShop/Till";
  const RunResult r = play(kTakeItOut +
                           "walk-via [-1.2, 0, 3.2] [6, 0, 5.5] [8, 0, 6] [10.5, 0, 6]\n"
                           "wait-until " +
                           till +
                           ".activeInHierarchy 2\n"
                           "walk-to [13.3, 0, 7.75] 0.1\n"
                           // Let go over the counter: it drops onto it.
                           "look-at " +
                           till +
                           " 2\n"
                           "take\n"
                           "wait 1\n"
                           "note on the counter: {" +
                           till +
                           "#ElectronicsShopRegister.Cassetnik} balance "
                           "{Economy#RewardedAds.CurrentBalance}\n"
                           "look-at " +
                           till +
                           "/Register/PayKey\n"
                           "interact\n"
                           "note sold: balance {Economy#RewardedAds.CurrentBalance} there "
                           "{CassettePlayerB.active} on the counter {" +
                           till + "#ElectronicsShopRegister.Cassetnik}\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r, " before: unit true\n")) << r.out;
  EXPECT_TRUE(has(r, " removed: unit false in hand true\n")) << r.out;
  EXPECT_TRUE(has(r, " on the counter: \"CassettePlayerB\" balance 0\n")) << r.out;
  EXPECT_TRUE(has(r, " sold: balance 6 there false on the counter null\n")) << r.out;
}

TEST(TaxiCassettePlayer, CarriedAwayAndFittedAgainItPlays) {
  const RunResult r =
      play(kTakeItOut +
           "walk-to [-1.2, 0, 3.2] 0.5\n"
           "note away: fits {HUD/FitsHere.active}\n"
           "walk-to Taxi/DriverZone 0.5\n"
           "wait-until Taxi/DriverZone#CarParenter.IsInZone == true 5\n"
           "tap Taxi/SeatButton\n"
           "wait-until Taxi/DriverZone#CarParenter.IsSeated == true 2\n"
           "look-at Taxi/CassetteMount 1\n"
           "note back: fits {HUD/FitsHere.active}\n"
           "install\n"
           "note fitted: unit {Taxi/CassettePlayer.activeInHierarchy} box "
           "{Taxi/CassetteMount/CassettePlayerB.activeInHierarchy}\n"
           // The ignition on, and the volume up two steps: the player comes on and plays.
           "tap Taxi/DrivingControls/KeyUp\n"
           "wait 0.2\n"
           "tap Taxi/DrivingControls/KeyUp\n"
           "look-at Taxi/CassettePlayer/Fascia/VolKnob 0.5\n"
           "up\n"
           "wait 0.3\n"
           "up\n"
           "wait 0.3\n"
           "note playing: muted {Taxi/CassettePlayer/Speakers/Dash#AudioSource.mute} at "
           "{Taxi/CassettePlayer/Speakers/Dash#AudioSource.volume} display "
           "{Taxi/CassettePlayer/Fascia/Display#TextLabel.text}\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r, " removed: unit false in hand true\n")) << r.out;
  EXPECT_TRUE(has(r, " away: fits false\n")) << r.out;
  EXPECT_TRUE(has(r, " back: fits true\n")) << r.out;
  EXPECT_TRUE(has(r, " fitted: unit true box false\n")) << r.out;
  EXPECT_TRUE(has(r, " playing: muted false at 0.2 display \"Vol:2\"\n")) << r.out;
}

}  // namespace
}  // namespace glowplug
