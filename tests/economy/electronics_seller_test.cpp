// The electronics shop's doorway: who opens it, at which hours, and that leaving always closes
// it. A body arrives at one hour, the clock is moved on while it stays, and it leaves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "economy/electronics_seller.h"
#include "tests/economy/town_corner_scene.h"

namespace glowplug {
namespace {

using test::TownCorner;

// The doorway volume at the origin, and the three things it shows, hidden at the start.
const char* kShop = R"(
  {"name": "Doorway", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]},
     {"type": "ElectronicsSeller", "SellerBody": "Shop/Seller", "ShopContents": "Shop/Goods",
      "ShopRegister": "Shop/Till", "TheCycleScript": "Clock"}]},
  {"name": "Shop", "children": [
     {"name": "Seller", "active": false}, {"name": "Goods", "active": false},
     {"name": "Till", "active": false}]})";

constexpr const char* kOpens = "on:Shop/Seller on:Shop/Goods on:Shop/Till";
constexpr const char* kCloses = "off:Shop/Seller off:Shop/Goods off:Shop/Till";

struct VisitCase {
  const char* name;
  const char* body;
  float arriveAt;
  float stayUntil;  // the clock is set to this while the body is inside
  bool opens;
};

// Parameters print as the row's name.
void PrintTo(const VisitCase& c, std::ostream* os) {
  *os << c.name;
}

class ElectronicsSellerVisit : public ::testing::TestWithParam<VisitCase> {};

TEST_P(ElectronicsSellerVisit, OpensOnlyForAnArrivalWithinTheHoursAndClosesOnLeaving) {
  const VisitCase& c = GetParam();
  TownCorner town(kShop, "");
  const std::string body = c.body;
  const Vec3 away = body == "PlayerBody" ? TownCorner::kPlayerAway
                    : body == "CarBody"  ? TownCorner::kCarAway
                                         : TownCorner::kStrayAway;
  town.takeLog();

  town.hour(c.arriveAt);
  town.put(body, {0, 1, 0});
  const std::string arrival = town.takeLog();
  town.hour(c.stayUntil);
  town.frames(3);
  const std::string stay = town.takeLog();
  town.put(body, away);
  const std::string departure = town.takeLog();

  EXPECT_EQ(arrival, c.opens ? kOpens : "");
  EXPECT_EQ(stay, "");
  EXPECT_EQ(departure, c.opens ? kCloses : "");
  EXPECT_FALSE(town.at("Shop/Till").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Hours, ElectronicsSellerVisit,
    ::testing::Values(VisitCase{"PlayerAtExactlyTen", "PlayerBody", 10, 10, false},
                      VisitCase{"PlayerJustAfterTen", "PlayerBody", 10.01f, 12, true},
                      VisitCase{"PlayerBeforeTenStayingPastTen", "PlayerBody", 9.9f, 10.5f, false},
                      VisitCase{"PlayerAt15_9LeavingAfterClosing", "PlayerBody", 15.9f, 16.5f,
                                true},
                      VisitCase{"PlayerAtExactlySixteen", "PlayerBody", 16, 16, false},
                      VisitCase{"PlayerAtNight", "PlayerBody", 2, 2, false},
                      VisitCase{"CarAtNoon", "CarBody", 12, 12, true},
                      VisitCase{"CarAtExactlyTen", "CarBody", 10, 13, false},
                      VisitCase{"StrayAtNoon", "StrayBody", 12, 12, false}),
    [](const ::testing::TestParamInfo<VisitCase>& row) { return std::string(row.param.name); });

// The player walks in during the hours, the car drives in and out again: the car's leaving closes
// the shop too, as any customer's leaving does.
TEST(ElectronicsSeller, EveryCustomersLeavingClosesTheShop) {
  TownCorner town(kShop, "");
  town.hour(12);
  town.put("PlayerBody", {0, 1, 0});
  town.put("CarBody", {1, 1, 0});
  EXPECT_EQ(town.takeLog(), kOpens);  // already open: the car's arrival changes nothing
  town.put("CarBody", TownCorner::kCarAway);
  EXPECT_EQ(town.takeLog(), kCloses);
}

TEST(ElectronicsSeller, WithoutItsClockTheShopStaysShutAndSaysWhy) {
  TownCorner town(R"({"name": "Doorway", "position": [0, 1, 0], "components": [
                       {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]},
                       {"type": "ElectronicsSeller"}]})",
                  "");
  const auto lines = town.linesOf("ElectronicsSeller");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(
      lines[0],
      "Doorway#ElectronicsSeller: SellerBody is not set; it is not shown when the shop opens");
  EXPECT_EQ(lines[3], "Doorway#ElectronicsSeller: TheCycleScript is not set; the shop never opens");
  town.hour(12);
  town.put("PlayerBody", {0, 1, 0});
  town.put("PlayerBody", TownCorner::kPlayerAway);
  EXPECT_EQ(town.takeLog(), "");
}

TEST(ElectronicsSeller, DefaultsAreThePlayerTheCarAndTenToSixteen) {
  ElectronicsSeller seller;
  EXPECT_EQ(seller.NameOfTheCharacter, "Player");
  EXPECT_EQ(seller.NameOfTheCar, "Car");
  EXPECT_EQ(seller.OpenHour, 10);
  EXPECT_EQ(seller.CloseHour, 16);
}

}  // namespace
}  // namespace glowplug
