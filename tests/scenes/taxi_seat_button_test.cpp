// The taxi's seat button ("Get in/out") is on the screen only where it does something: in the
// driver's place, standing at the open door or seated, and not on the pavement, in the shops or
// at the electronics shop's till. Walked through with the player's own controls.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

TEST(TaxiSeatButton, ShowsOnlyInTheDriversPlace) {
  test::TempDataDir dir("glowplug_seat_button");
  dir.write("seat.script",
            "note start: {Taxi/SeatButton.activeInHierarchy}\n"
            "walk-via [6, 0, 5.5] [8, 0, 6] [10.5, 0, 6]\n"
            "wait-until Buildings/ElectronicsShop/Till.activeInHierarchy 2\n"
            "walk-to [13.9, 0, 7.6] 0.3\n"
            "note at the till: {Taxi/SeatButton.activeInHierarchy}\n"
            "walk-via [10.5, 0, 6] [8, 0, 6] [-1.2, 0, 3.2]\n"
            "note by the car: {Taxi/SeatButton.activeInHierarchy}\n"
            "walk-to Taxi/DriverZone 0.5\n"
            "wait-until Taxi/DriverZone#CarParenter.IsInZone == true 5\n"
            "note in the driver's place: {Taxi/SeatButton.activeInHierarchy}\n"
            "tap Taxi/SeatButton\n"
            "wait-until Taxi/DriverZone#CarParenter.IsSeated == true 2\n"
            "wait 0.5\n"
            "note seated: {Taxi/SeatButton.activeInHierarchy}\n"
            "tap Taxi/SeatButton\n"
            "wait-until Taxi/DriverZone#CarParenter.IsSeated == false 2\n"
            "wait 0.5\n"
            "note got out: {Taxi/SeatButton.activeInHierarchy}\n"
            "walk-to [-1.2, 0, 3.2] 0.5\n"
            "note walked off: {Taxi/SeatButton.activeInHierarchy}\n");
  const RunResult r =
      test::runInProcess({"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
                          "--hour", "12", "--script", (dir.path() / "seat.script").string()},
                         test::gameRegistry());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const auto has = [&](const std::string& line) { return r.out.find(line) != std::string::npos; };
  EXPECT_TRUE(has(" start: false\n")) << r.out;
  EXPECT_TRUE(has(" at the till: false\n")) << r.out;
  EXPECT_TRUE(has(" by the car: false\n")) << r.out;
  EXPECT_TRUE(has(" in the driver's place: true\n")) << r.out;
  EXPECT_TRUE(has(" seated: true\n")) << r.out;
  EXPECT_TRUE(has(" got out: true\n")) << r.out;
  EXPECT_TRUE(has(" walked off: false\n")) << r.out;
}

}  // namespace
}  // namespace glowplug
