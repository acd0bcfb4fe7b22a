// The electronics shop and the fuel station as the town places them, visited on foot through the
// player's own controls at different hours: whether the seller is in, whether the fuel station's
// light is on and whether its door lets the player in.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult visit(const std::string& hour, const std::string& script) {
  test::TempDataDir dir("glowplug_shops");
  dir.write("visit.script", script);
  return test::runInProcess({"run", "Town", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
                             "--hour", hour, "--script", (dir.path() / "visit.script").string()},
                            test::gameRegistry());
}

bool has(const RunResult& r, const std::string& line) {
  return r.out.find(line) != std::string::npos;
}

struct StationCase {
  const char* hour;
  bool sellerIn;
  bool lightOn;
  bool doorOpens;
};

class TownFuelStation : public ::testing::TestWithParam<StationCase> {};

// Up the pavement to the station's door, a press on it, and a step back out to the street.
TEST_P(TownFuelStation, TheSellerTheLightAndTheDoorFollowTheHour) {
  const StationCase& c = GetParam();
  const RunResult r =
      visit(c.hour,
            "walk-via [0, 0, -8] [-5, 0, -16]\n"
            "walk-to [-9.8, 0, -24] 0.2\n"
            "note seller {Buildings/FuelStation/Seller.active}\n"
            "note light {Buildings/FuelStation/ShopLight.active}\n"
            "look-at Buildings/FuelStation/Door/Leaf 3\n"
            "interact\n"
            "wait 1.5\n"
            "note door open {Buildings/FuelStation/Door#SingleDoor.isOpen}\n"
            "walk-to [-4, 0, -16] 0.5\n"
            "note after leaving: seller {Buildings/FuelStation/Seller.active} light "
            "{Buildings/FuelStation/ShopLight.active}\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  EXPECT_TRUE(has(r, " seller " + flag(c.sellerIn) + "\n")) << r.out;
  EXPECT_TRUE(has(r, " light " + flag(c.lightOn) + "\n")) << r.out;
  EXPECT_TRUE(has(r, " door open " + flag(c.doorOpens) + "\n")) << r.out;
  EXPECT_TRUE(has(r, " after leaving: seller false light false\n")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Hours, TownFuelStation,
                         ::testing::Values(StationCase{"7", false, false, false},
                                           StationCase{"12", true, false, true},
                                           StationCase{"17", true, true, true},
                                           StationCase{"21", false, false, false}),
                         [](const auto& c) { return std::string("At") + c.param.hour; });

// Into the electronics shop from the pavement and out again. Before ten the shop stays shut
// even once the hour has come, until the customer leaves and comes back.
TEST(TownElectronicsShop, OpensForACustomerArrivingInItsHoursAndShutsAsTheyLeave) {
  const RunResult r =
      visit("9",
            "walk-via [6, 0, 5.5] [10.5, 0, 6]\n"
            "note early: {Buildings/ElectronicsShop/Seller.active}\n"
            "wait-until Sun#DayCycle.RealTime > 10.02 1200\n"
            "note after ten, still inside: {Buildings/ElectronicsShop/Till.active}\n"
            "walk-to [4, 0, 5] 0.5\n"
            "walk-to [10.5, 0, 6] 0.5\n"
            "note back in: {Buildings/ElectronicsShop/Seller.active} "
            "{Buildings/ElectronicsShop/Display.active} "
            "{Buildings/ElectronicsShop/Till.active}\n"
            "walk-to [4, 0, 5] 0.5\n"
            "note gone: {Buildings/ElectronicsShop/Till.active}\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r, " early: false\n")) << r.out;
  EXPECT_TRUE(has(r, " after ten, still inside: false\n")) << r.out;
  EXPECT_TRUE(has(r, " back in: true true true\n")) << r.out;
  EXPECT_TRUE(has(r, " gone: false\n")) << r.out;
}

// The taxi has no lamp until one is bought and fitted: no passenger calls in the meantime.
TEST(TownElectronicsShop, WithoutItsLampTheTaxiGetsNoCalls) {
  const RunResult r = visit("12",
                            "at 0 random 0 0 0 0\n"  // the shortest waits the dispatcher draws
                            "at 300 note lamp {Taxi/TaxiLamp.active} screen "
                            "{Phone/Display#TextLabel.text}\n"
                            "at 300 set Taxi/TaxiLamp.active true\n"
                            "wait-until Phone/Display#TextLabel.text == \"Passenger\" 400\n"
                            "note rang\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r, "300.000 lamp false screen \"\"\n")) << r.out;
  const size_t rang = r.out.find(" rang\n");
  ASSERT_NE(rang, std::string::npos) << r.out;
  const size_t line = r.out.rfind('\n', rang);
  EXPECT_GT(std::stod(r.out.substr(line == std::string::npos ? 0 : line + 1)), 300) << r.out;
}

}  // namespace
}  // namespace glowplug
