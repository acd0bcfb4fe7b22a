// The tachometer bought at the town's electronics shop, fitted on the taxi's dashboard through
// the player's own controls, from the driver's seat or standing at the open driver's door: the
// taxi starts with a blanking plate in its place, the fitted gauge's needle shows the engine's
// speed once it runs, and its face takes it off the dashboard again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

const std::string kShop = "Buildings/ElectronicsShop/";
const std::string kDash = "Taxi/Cabin/Dashboard/";

struct Fitting {
  const char* name;
  const char* first;  // before the shop: the driver's door opened, for fitting from it
  const char* to;     // from the walk back to the taxi to where the part is held
  const char* after;  // from there into the driver's seat
};

const std::vector<Fitting> kFittings = {
    {"FromTheDriversSeat", "",
     "walk-to Taxi/DriverZone 0.5\n"
     "wait-until Taxi/DriverZone#CarParenter.IsInZone == true 5\n"
     "tap Taxi/SeatButton\n"
     "wait-until Taxi/DriverZone#CarParenter.IsSeated == true 2\n",
     ""},
    // With a part in hand the view ray meets the part, not the door's handle: the door first.
    {"StandingAtTheOpenDoor",
     "walk-to [-5.25, 0, 3.45] 0.2\n"
     "look-at Taxi/Paintwork/DoorFL/Hinge/Panel\n"
     "interact\n"
     "wait 1.5\n"
     "walk-to [-1.2, 0, 3.2] 0.6\n",
     "walk-to [-5.0, 0, 3.4] 0.15\n",
     "walk-to Taxi/DriverZone 0.5\n"
     "wait-until Taxi/DriverZone#CarParenter.IsInZone == true 5\n"
     "tap Taxi/SeatButton\n"
     "wait-until Taxi/DriverZone#CarParenter.IsSeated == true 2\n"},
};

std::string script(const Fitting& f) {
  return "at 0 set Economy#RewardedAds.CurrentBalance 50\n" + std::string(f.first) +
         "note before: gauge {" + kDash + "TachometerGauge.activeInHierarchy} blank {" + kDash +
         "TachometerMount/Blank.activeInHierarchy}\n"
         "walk-via [6, 0, 5.5] [8, 0, 6] [10.5, 0, 6]\n"
         "wait-until " +
         kShop +
         "Seller.activeInHierarchy 2\n"
         "walk-to [15.2, 0, 7.5] 0.3\n"
         "look-at " +
         kShop +
         "Display/Tachometer_Mesh\n"
         "take\n"
         "walk-to [13.9, 0, 7.6] 0.3\n"
         "look-at " +
         kShop +
         "Till/Register/PayKey\n"
         "interact\n"
         "walk-to [13.4, 0, 7.5] 0.3\n"
         "look-at " +
         kShop +
         "Goods/Tachometer\n"
         "take\n"
         "walk-via [12, 0, 6] [8, 0, 6] [-1.2, 0, 3.2]\n" +
         f.to + "look-at " + kDash +
         "TachometerMount/Blank 1\n"
         "note fits: {Taxi/TachometerFits.active}\n"
         "install\n"
         "note fitted: gauge {" +
         kDash + "TachometerGauge.activeInHierarchy} blank {" + kDash +
         "TachometerMount/Blank.activeInHierarchy} fits {Taxi/TachometerFits.active}\n" + f.after +
         // The engine started as the driver does: key in, ignition, the glow plug, the starter.
         "tap Taxi/DrivingControls/KeyUp\n"
         "wait 0.2\n"
         "tap Taxi/DrivingControls/KeyUp\n"
         "wait 4\n"
         "tap Taxi/DrivingControls/KeyUp\n"
         "wait-until Taxi#MarcedesPowertrain.CurrentRPM > 600 10\n"
         "wait 1\n"
         "note reading: {" +
         kDash +
         "TachometerGauge/TachometerNeedle.localRotation} at {Taxi#MarcedesPowertrain.CurrentRPM} "
         "of {Taxi#MarcedesPowertrain.MaxRPM}\n"
         "look-at " +
         kDash +
         "TachometerGauge 1\n"
         "uninstall\n"
         "note removed: gauge {" +
         kDash + "TachometerGauge.activeInHierarchy} blank {" + kDash +
         "TachometerMount/Blank.activeInHierarchy} falls {Tachometer#Rigidbody.useGravity}\n";
}

class TaxiTachometer : public ::testing::TestWithParam<Fitting> {};

TEST_P(TaxiTachometer, FittedOnTheDashboardItShowsTheEngineSpeed) {
  test::TempDataDir dir("glowplug_tachometer");
  dir.write("fit.script", script(GetParam()));
  const RunResult r =
      test::runInProcess({"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
                          "--hour", "12", "--script", (dir.path() / "fit.script").string()},
                         test::gameRegistry());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const auto has = [&](const std::string& line) { return r.out.find(line) != std::string::npos; };
  EXPECT_TRUE(has(" before: gauge false blank true\n")) << r.out;
  EXPECT_TRUE(has(" fits: true\n")) << r.out;
  EXPECT_TRUE(has(" fitted: gauge true blank false fits false\n")) << r.out;
  EXPECT_TRUE(has(" removed: gauge false blank true falls true\n")) << r.out;

  // The needle turns about its own z, CurrentRPM / MaxRPM x -118 degrees (printed in 0 to 360).
  const size_t at = r.out.find(" reading: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  float x = 0, y = 0, z = 0, rpm = 0, maxRpm = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, " reading: [%f,%f,%f] at %f of %f", &x, &y, &z, &rpm,
                        &maxRpm),
            5)
      << r.out;
  EXPECT_GT(rpm, 600);
  EXPECT_NEAR(z - 360, rpm / maxRpm * -118, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Dashboard, TaxiTachometer, ::testing::ValuesIn(kFittings),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace glowplug
