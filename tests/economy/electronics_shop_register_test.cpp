// The electronics shop's till: buying off the display, paying, refusing a payment the balance
// does not cover (the balance label turns red, the beep stays), cancelling, the goods sold once
// only, and the player's cassette player bought back at the next payment.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "economy/electronics_shop_register.h"
#include "economy/rewarded_ads.h"
#include "engine/ui_text.h"
#include "player/pick_up.h"
#include "tests/economy/town_corner_scene.h"

namespace glowplug {
namespace {

using test::TownCorner;

// Prices: television 30, radio 20, taxi lamp 50, tachometer 40; the cassette player fetches 15.
// The till's counter volume covers the floor around the origin; the cassette player lies on the
// floor beside the hand, away from the counter.
std::string shopObjects(int balance) {
  return R"(
  {"name": "Economy", "components": [{"type": "RewardedAds", "CurrentBalance": )" +
         std::to_string(balance) + R"(}]},
  {"name": "Till", "position": [0, 0.5, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "ElectronicsShopRegister", "PriceListOfShop": [30, 20, 50, 40, 15],
      "Telly_Mesh": "Display/Telly", "Kilohertz_Mesh": "Display/Radio",
      "TaxiLantern_Mesh": "Display/TaxiLamp", "Tachometer_Mesh": "Display/Tachometer",
      "Telly": "Goods/Telly", "Kilohertz": "Goods/Radio", "TaxiLantern": "Goods/TaxiLamp",
      "Tachometer": "Goods/Tachometer", "RewardedAds_Script": "Economy",
      "TotalNum": "Till/Total", "Balance": "Till/Balance", "BeepSound": "Beep",
      "RegisterSource": "Till"}],
   "children": [
     {"name": "Total", "components": [{"type": "TextLabel", "color": [0.2, 1, 0.2, 1]}]},
     {"name": "Balance", "components": [{"type": "TextLabel", "color": [1, 0.75, 0, 1]}]}]},
  {"name": "Display", "children": [
     {"name": "Telly"}, {"name": "Radio"}, {"name": "TaxiLamp"}, {"name": "Tachometer"}]},
  {"name": "Goods", "children": [
     {"name": "Telly", "active": false}, {"name": "Radio", "active": false},
     {"name": "TaxiLamp", "active": false}, {"name": "Tachometer", "active": false}]},
  {"name": "CassettePlayerB", "position": [20, 0.15, 0], "components": [
     {"type": "BoxCollider", "size": [0.2, 0.1, 0.2]}, {"type": "Rigidbody"},
     {"type": "PickUp", "hand": "Hand"}]})";
}

constexpr const char* kClips = R"({"name": "Beep", "length": 0.2})";

struct Till {
  explicit Till(int balance) : town(shopObjects(balance), kClips) {
    till = &town.component<ElectronicsShopRegister>("Till");
    wallet = &town.component<RewardedAds>("Economy");
    cassette = &town.at("CassettePlayerB");
    town.frames(1);
    town.takeLog();
  }
  // Buys by short name, as a shopper's list reads.
  void buy(const std::string& list) {
    std::istringstream words(list);
    for (std::string word; words >> word;) {
      if (word == "telly")
        till->BuyTheTelly();
      else if (word == "radio")
        till->BuyTheRadio();
      else if (word == "lamp")
        till->BuyTheTaxiLamp();
      else if (word == "tacho")
        till->BuyTheTachometer();
      else
        ADD_FAILURE() << word;
    }
  }
  // Drops the cassette player onto the counter, lying free.
  void layCassettePlayerOnCounter() { town.put("CassettePlayerB", {0, 0.15f, 0}, 5); }
  // Wherever it is now: carried, its path runs through the hand.
  PickUp& cassettePlayer() { return *cassette->component<PickUp>(); }
  bool shown(const std::string& path) const { return town.at(path).activeSelf(); }
  const TextLabel& label(const std::string& name) const {
    return town.component<TextLabel>("Till/" + name);
  }

  TownCorner town;
  ElectronicsShopRegister* till = nullptr;
  RewardedAds* wallet = nullptr;
  SceneObject* cassette = nullptr;
};

struct PaymentCase {
  const char* name;
  int balance;
  const char* basket;
  bool cassettePlayerOnCounter;
  bool paid;
  int balanceAfter;
  int totalAfter;
};

// Parameters print as the row's name.
void PrintTo(const PaymentCase& c, std::ostream* os) {
  *os << c.name;
}

class ElectronicsShopPayment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(ElectronicsShopPayment, ChargesOnlyWhatTheBalanceCoversAndShowsARefusal) {
  const PaymentCase& c = GetParam();
  Till shop(c.balance);
  if (c.cassettePlayerOnCounter) shop.layCassettePlayerOnCounter();
  shop.buy(c.basket);
  shop.town.takeLog();
  shop.till->AcceptPayments();
  shop.town.frames(1);

  EXPECT_EQ(shop.wallet->CurrentBalance, c.balanceAfter);
  EXPECT_EQ(shop.till->StorePayment, c.totalAfter);
  EXPECT_EQ(shop.till->refused(), !c.paid);
  EXPECT_EQ(shop.label("Total").text(), std::to_string(c.totalAfter));
  EXPECT_EQ(shop.label("Balance").text(), std::to_string(c.balanceAfter));
  const Color ink = shop.label("Balance").color;
  const Color expectedInk = c.paid ? Color{1, 0.75f, 0, 1} : ElectronicsShopRegister::kRefusedInk;
  EXPECT_EQ(ink, expectedInk);
  // The beep sounds whether or not the payment went through.
  const std::string log = shop.town.takeLog();
  EXPECT_NE(log.find("sound:Beep"), std::string::npos) << log;
  EXPECT_EQ(log.find("off:CassettePlayerB") != std::string::npos,
            c.cassettePlayerOnCounter && c.paid)
      << log;
  const std::string basket = c.basket;
  for (const auto& [word, item] : std::map<std::string, std::string>{
           {"telly", "Telly"}, {"radio", "Radio"}, {"lamp", "TaxiLamp"}, {"tacho", "Tachometer"}}) {
    const bool inBasket = basket.find(word) != std::string::npos;
    EXPECT_EQ(shop.shown("Goods/" + item), inBasket && c.paid) << item;
    EXPECT_EQ(shop.shown("Display/" + item), !inBasket) << item;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Baskets, ElectronicsShopPayment,
    ::testing::Values(
        PaymentCase{"ExactlyCovered", 50, "lamp", false, true, 0, 0},
        PaymentCase{"OneShort", 49, "lamp", false, false, 49, 50},
        PaymentCase{"EverythingOnce", 140, "telly radio lamp tacho", false, true, 0, 0},
        PaymentCase{"EmptyBasketSellsTheCassettePlayer", 0, "", true, true, 15, 0},
        PaymentCase{"APurchaseAndTheCassettePlayer", 30, "telly", true, true, 15, 0},
        PaymentCase{"ARefusalKeepsTheCassettePlayer", 10, "telly", true, false, 10, 30},
        PaymentCase{"EmptyBasketOnDebt", -1, "", false, false, -1, 0},
        PaymentCase{"TheCassettePlayerAtTheTopOfTheBalance", INT_MAX - 5, "", true, true, INT_MAX,
                    0}),
    [](const ::testing::TestParamInfo<PaymentCase>& row) { return std::string(row.param.name); });

TEST(ElectronicsShopRegister, TakingGoodsHidesThemAndAddsTheirPriceWithABeepEach) {
  Till shop(100);
  shop.buy("telly radio");
  shop.town.frames(1);
  EXPECT_EQ(shop.town.takeLog(), "off:Display/Telly sound:Beep off:Display/Radio sound:Beep");
  EXPECT_EQ(shop.label("Total").text(), "50");
  EXPECT_EQ(shop.label("Balance").text(), "100");

  // Something already off the display is not charged again.
  shop.buy("telly");
  EXPECT_EQ(shop.town.takeLog(), "");
  EXPECT_EQ(shop.till->StorePayment, 50);
}

TEST(ElectronicsShopRegister, CancellingPutsTheBasketBackAndClearsARefusal) {
  Till shop(10);
  shop.buy("telly tacho");
  shop.till->AcceptPayments();
  shop.town.frames(1);
  ASSERT_TRUE(shop.till->refused());
  shop.town.takeLog();

  shop.till->DismissPayments();
  shop.town.frames(1);
  EXPECT_EQ(shop.town.takeLog(), "on:Display/Telly on:Display/Tachometer sound:Beep");
  EXPECT_EQ(shop.till->StorePayment, 0);
  EXPECT_EQ(shop.wallet->CurrentBalance, 10);
  EXPECT_FALSE(shop.till->refused());
  EXPECT_EQ(shop.label("Balance").color, (Color{1, 0.75f, 0, 1}));
  EXPECT_EQ(shop.label("Total").text(), "0");
}

// The taxi lamp and the tachometer, once paid, never return to the display, even when their
// twin is later hidden (installed, say); a television whose twin is hidden does.
struct OnceCase {
  const char* name;
  const char* word;
  const char* item;
  bool backOnDisplay;
};

// Parameters print as the row's name.
void PrintTo(const OnceCase& c, std::ostream* os) {
  *os << c.name;
}

class ElectronicsShopOnce : public ::testing::TestWithParam<OnceCase> {};

TEST_P(ElectronicsShopOnce, APaidItemReturnsToTheDisplayOnlyIfSoldMoreThanOnce) {
  const OnceCase& c = GetParam();
  Till shop(200);
  shop.buy(c.word);
  shop.till->AcceptPayments();
  shop.town.at(std::string("Goods/") + c.item).setActive(false);
  shop.till->DismissPayments();
  EXPECT_EQ(shop.shown(std::string("Display/") + c.item), c.backOnDisplay);

  shop.town.takeLog();
  const int before = shop.wallet->CurrentBalance;
  shop.buy(c.word);
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.town.takeLog(), c.backOnDisplay
                                     ? "off:Display/" + std::string(c.item) +
                                           " sound:Beep on:Goods/" + c.item + " sound:Beep"
                                     : std::string("sound:Beep"));
  EXPECT_EQ(shop.wallet->CurrentBalance < before, c.backOnDisplay);
}

INSTANTIATE_TEST_SUITE_P(Goods, ElectronicsShopOnce,
                         ::testing::Values(OnceCase{"Television", "telly", "Telly", true},
                                           OnceCase{"Radio", "radio", "Radio", true},
                                           OnceCase{"TaxiLamp", "lamp", "TaxiLamp", false},
                                           OnceCase{"Tachometer", "tacho", "Tachometer", false}),
                         [](const ::testing::TestParamInfo<OnceCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(ElectronicsShopRegister, TheFlagsOfTheOnceOnlyGoodsAreSetByTheirPayment) {
  Till shop(200);
  shop.buy("lamp");
  EXPECT_FALSE(shop.till->isTaxiLamp);
  shop.till->AcceptPayments();
  EXPECT_TRUE(shop.till->isTaxiLamp);
  EXPECT_FALSE(shop.till->isTachometer);
}

// Carried over the counter, the cassette player is not for sale; let go there, it lies on the
// counter and is bought at the next payment; picked up again, it is the player's once more.
TEST(ElectronicsShopRegister, OnlyACassettePlayerLyingOnTheCounterIsBought) {
  Till shop(0);
  shop.cassettePlayer().Take();
  shop.town.put("Hand", {0, 1.3f, 0});  // the player's cassette player hangs over the counter
  EXPECT_EQ(shop.till->Cassetnik, nullptr);
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.wallet->CurrentBalance, 0);
  EXPECT_TRUE(shop.cassette->activeSelf());

  shop.cassettePlayer().Take();  // let go over the counter
  shop.town.frames(30);
  EXPECT_EQ(shop.till->Cassetnik, shop.cassette);

  shop.cassettePlayer().Take();  // picked up again
  shop.town.frames(2);
  EXPECT_EQ(shop.till->Cassetnik, nullptr);
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.wallet->CurrentBalance, 0);

  shop.cassettePlayer().Take();
  shop.town.frames(30);
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.wallet->CurrentBalance, 15);
  EXPECT_FALSE(shop.cassette->activeSelf());
  EXPECT_EQ(shop.till->Cassetnik, nullptr);

  // Sold once: the next payment pays nothing more.
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.wallet->CurrentBalance, 15);
}

TEST(ElectronicsShopRegister, ACassettePlayerTakenOffTheCounterIsForgotten) {
  Till shop(0);
  shop.layCassettePlayerOnCounter();
  ASSERT_NE(shop.till->Cassetnik, nullptr);
  shop.town.put("CassettePlayerB", {20, 0.15f, 0}, 5);
  EXPECT_EQ(shop.till->Cassetnik, nullptr);
  shop.till->AcceptPayments();
  EXPECT_EQ(shop.wallet->CurrentBalance, 0);
}

TEST(ElectronicsShopRegister, AnUnwiredTillSaysWhatIsMissingAndRefusesEveryPayment) {
  TownCorner town(R"({"name": "Till", "components": [{"type": "ElectronicsShopRegister"}]})", "");
  ElectronicsShopRegister& till = town.component<ElectronicsShopRegister>("Till");
  const auto lines = town.linesOf("ElectronicsShopRegister");
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines.front(),
            "Till#ElectronicsShopRegister: Telly_Mesh is not set; that item is not sold");
  EXPECT_EQ(lines[8],
            "Till#ElectronicsShopRegister: RewardedAds_Script is not set; no payment goes through");
  EXPECT_EQ(lines.back(),
            "Till#ElectronicsShopRegister: PriceListOfShop has 0 prices, 5 are needed; items "
            "without a price are not sold, and without the fifth the cassette player is not "
            "bought");
  till.BuyTheTelly();
  till.AcceptPayments();
  till.DismissPayments();
  town.frames(2);
  EXPECT_FALSE(till.refused());
  EXPECT_EQ(till.StorePayment, 0);
  EXPECT_EQ(town.takeLog(), "");
}

TEST(ElectronicsShopRegister, TheCassettePlayersNameIsCassettePlayerBByDefault) {
  EXPECT_EQ(ElectronicsShopRegister().NameOfCassettePlayer, "CassettePlayerB");
}

}  // namespace
}  // namespace glowplug
