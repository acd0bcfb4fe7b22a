// The supplies shop's till on the real piece: taking items off the shelf, paying, refusing a
// payment the balance does not cover, cancelling, and the counters of the counted kinds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "economy/shop_store.h"
#include "engine/ui_text.h"
#include "tests/economy/shop_scene.h"

namespace glowplug {
namespace {

using test::ShopScene;

// Buys by short name, as a shopper's list reads.
void buy(ShopStore& shop, const std::string& list) {
  static const std::map<std::string, void (ShopStore::*)()> kBuys = {
      {"barrel", &ShopStore::BuyBarrel},    {"coolant", &ShopStore::BuyCoolant},
      {"oil", &ShopStore::BuyMotorOil},     {"diesel", &ShopStore::BuyDieselCans},
      {"brake", &ShopStore::BuyBrakeFluid}, {"red", &ShopStore::BuyRedSpray},
      {"green", &ShopStore::BuyGreenSpray}, {"blue", &ShopStore::BuyBlueSpray}};
  std::istringstream words(list);
  for (std::string word; words >> word;) {
    ASSERT_TRUE(kBuys.count(word)) << word;
    (shop.*kBuys.at(word))();
  }
}

TEST(ShopStore, ThePieceIsFullyWiredAndTheLabelsShowTotalAndBalanceFromTheFirstFrame) {
  ShopScene shop(25);
  shop.frames(1);
  EXPECT_TRUE(shop.lines.empty()) << shop.lines.front();
  EXPECT_EQ(shop.joinedLog(), "Total=0@1 Balance=25@1");
  EXPECT_EQ(shop.shop->Coolant_Meshes.size(), 3u);
  EXPECT_EQ(shop.shop->BrakeFluidCans.size(), 3u);
  for (const auto& item : test::shopGoods()) EXPECT_FALSE(shop.shown("Goods/" + item)) << item;
}

struct PaymentCase {
  const char* name;
  int balance;
  const char* basket;
  bool paid;
  int balanceAfter;
  int totalAfter;
};

class ShopPayment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(ShopPayment, ChargesTheBalanceOnlyWhenItCoversTheBasket) {
  const PaymentCase& c = GetParam();
  ShopScene shop(c.balance);
  shop.frames(1);
  buy(*shop.shop, c.basket);
  shop.shop->AcceptPayment();
  EXPECT_EQ(shop.wallet->CurrentBalance, c.balanceAfter);
  EXPECT_EQ(shop.shop->StorePayment, c.totalAfter);
  if (std::string(c.basket).find("barrel") != std::string::npos) {
    EXPECT_EQ(shop.shown("Goods/Barrel"), c.paid);
    EXPECT_FALSE(shop.shown("Shelf/Barrel_Mesh"));  // in the basket or sold, never back
  }
  shop.frames(1);
  EXPECT_EQ(shop.find("Shop/Counter/Register/Display/Total")->component<TextLabel>()->text(),
            std::to_string(c.totalAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Baskets, ShopPayment,
    ::testing::Values(PaymentCase{"ExactlyCovered", 10, "barrel", true, 0, 0},
                      PaymentCase{"OneShort", 10, "barrel coolant", false, 10, 11},
                      PaymentCase{"TwoSpraysCostThePaintSlotTwice", 20, "red blue", true, 10, 0},
                      PaymentCase{"EveryKindOnce", 100,
                                  "barrel coolant oil diesel brake red green blue", true, 65, 0},
                      PaymentCase{"EmptyBasketOnZero", 0, "", true, 0, 0},
                      PaymentCase{"EmptyBasketOnDebt", -1, "", false, -1, 0}),
    [](const ::testing::TestParamInfo<PaymentCase>& row) { return std::string(row.param.name); });

TEST(ShopStore, TwoCoolantCansPaidForAppearAndTheCounterStaysOnTheLastTaken) {
  ShopScene shop(10);
  shop.frames(1);
  shop.log.clear();
  buy(*shop.shop, "coolant coolant");
  shop.shop->AcceptPayment();
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(),
            "off:Shelf/Coolant0@1 beep@1 off:Shelf/Coolant1@1 beep@1 "
            "on:Goods/CoolantCan0@1 on:Goods/CoolantCan1@1 beep@1 Balance=8@2");
  EXPECT_EQ(shop.shop->CoolantAmount, 1);
  EXPECT_FALSE(shop.shown("Goods/CoolantCan2"));
  EXPECT_TRUE(shop.shown("Shelf/Coolant2"));

  // The next coolant taken is the third on the shelf.
  shop.log.clear();
  buy(*shop.shop, "coolant");
  EXPECT_EQ(shop.joinedLog(), "off:Shelf/Coolant2@2 beep@2");
  EXPECT_EQ(shop.shop->CoolantAmount, 2);
}

TEST(ShopStore, ARefusedPaymentOnlyBeepsAndKeepsTheBasketForCancelling) {
  ShopScene shop(3);
  shop.frames(1);
  buy(*shop.shop, "diesel oil");
  shop.log.clear();
  shop.shop->AcceptPayment();
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "beep@1 Total=5@2");
  EXPECT_EQ(shop.wallet->CurrentBalance, 3);

  shop.log.clear();
  shop.shop->DismissPayment();
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "on:Shelf/MotorOil0@2 on:Shelf/DieselCan0@2 beep@2 Total=0@3");
  EXPECT_EQ(shop.shop->DieselAmount, -1);
  EXPECT_EQ(shop.shop->OilAmount, -1);
  EXPECT_EQ(shop.wallet->CurrentBalance, 3);
}

TEST(ShopStore, CancellingADieselCanPutsItBackAndTheNextTakeIsTheFirstCanAgain) {
  ShopScene shop(50);
  shop.frames(1);
  buy(*shop.shop, "diesel");
  EXPECT_EQ(shop.shop->DieselAmount, 0);
  shop.shop->DismissPayment();
  EXPECT_TRUE(shop.shown("Shelf/DieselCan0"));
  EXPECT_EQ(shop.shop->DieselAmount, -1);
  EXPECT_EQ(shop.shop->StorePayment, 0);
  buy(*shop.shop, "diesel");
  EXPECT_FALSE(shop.shown("Shelf/DieselCan0"));
  EXPECT_EQ(shop.shop->StorePayment, 3);
}

// After an earlier purchase a cancel must not send the counter back to the first can: that can
// is sold, so the next take would charge for it and leave the shelf as it was.
TEST(ShopStore, CancellingAfterAPurchaseKeepsTheCounterOnTheLastPaidCan) {
  ShopScene shop(50);
  shop.frames(1);
  buy(*shop.shop, "coolant coolant");
  shop.shop->AcceptPayment();
  buy(*shop.shop, "coolant");
  shop.shop->DismissPayment();
  EXPECT_EQ(shop.shop->CoolantAmount, 1);
  EXPECT_TRUE(shop.shown("Shelf/Coolant2"));
  EXPECT_FALSE(shop.shown("Shelf/Coolant0"));  // sold cans stay off the shelf

  shop.log.clear();
  buy(*shop.shop, "coolant");
  shop.shop->AcceptPayment();
  EXPECT_EQ(shop.joinedLog(), "off:Shelf/Coolant2@1 beep@1 on:Goods/CoolantCan2@1 beep@1");
  EXPECT_EQ(shop.wallet->CurrentBalance, 47);

  // A cancel with an empty basket after everything is sold changes nothing but the beep.
  shop.log.clear();
  shop.shop->DismissPayment();
  EXPECT_EQ(shop.joinedLog(), "beep@1");
  EXPECT_EQ(shop.shop->CoolantAmount, 2);
}

// Once a kind's shelf is empty, or a single item is already in the basket, a further buy (a
// second press of the take button before the ray has seen the item go) costs nothing.
TEST(ShopStore, AnItemNoLongerOnTheShelfIsNotChargedAgain) {
  ShopScene shop(100);
  shop.frames(1);
  buy(*shop.shop, "brake brake brake");
  shop.log.clear();
  buy(*shop.shop, "brake barrel barrel green green");
  EXPECT_EQ(shop.joinedLog(), "off:Shelf/Barrel_Mesh@1 beep@1 off:Shelf/GreenPaint_Mesh@1 beep@1");
  EXPECT_EQ(shop.shop->BrakeFluidAmount, 2);
  EXPECT_EQ(shop.shop->StorePayment, 3 * 4 + 10 + 5);
  shop.shop->AcceptPayment();
  EXPECT_EQ(shop.wallet->CurrentBalance, 100 - 27);
  for (const char* item :
       {"BrakeFluidCan0", "BrakeFluidCan1", "BrakeFluidCan2", "Barrel", "GreenPaint"}) {
    EXPECT_TRUE(shop.shown(std::string("Goods/") + item)) << item;
  }
  EXPECT_FALSE(shop.shown("Goods/RedPaint"));
}

TEST(ShopStore, PaymentAndCancellingGoByThePairsVisibilityAlone) {
  ShopScene shop(100);
  shop.frames(1);
  buy(*shop.shop, "red");
  shop.shop->AcceptPayment();
  // Something else hides a sold twin: the next payment, even of an empty basket, brings it back.
  shop.find("Shop/Goods/RedPaint")->setActive(false);
  shop.log.clear();
  shop.shop->AcceptPayment();
  EXPECT_EQ(shop.joinedLog(), "on:Goods/RedPaint@1 beep@1");
  EXPECT_EQ(shop.wallet->CurrentBalance, 95);
}

TEST(ShopStore, TheBalanceLabelFollowsEveryChangeOfTheBalance) {
  ShopScene shop(4);
  shop.frames(1);
  shop.log.clear();
  shop.wallet->CurrentBalance += 7;  // a fare
  shop.frames(2);
  EXPECT_EQ(shop.joinedLog(), "Balance=11@2");
}

TEST(ShopStore, PricesMissingFromTheListAreReportedAndThoseItemsAreNotSold) {
  ShopScene shop(100, R"("#ShopStore.PriceListOfShop": [10, 1, 2])");
  shop.frames(1);
  ASSERT_EQ(shop.lines.size(), 1u);
  EXPECT_EQ(shop.lines[0],
            "Shop#ShopStore: PriceListOfShop has 3 prices, 6 are needed; items without a price "
            "are not sold");
  buy(*shop.shop, "coolant diesel brake red");
  EXPECT_EQ(shop.shop->StorePayment, 1);
  EXPECT_TRUE(shop.shown("Shelf/DieselCan0"));
  EXPECT_TRUE(shop.shown("Shelf/RedPaint_Mesh"));
  EXPECT_EQ(shop.shop->DieselAmount, -1);
}

TEST(ShopStore, ACanWithoutABoughtTwinIsReportedAndNotSold) {
  ShopScene shop(100, R"("#ShopStore.MotorOilCans": ["Shop/Goods/MotorOilCan0"])");
  shop.frames(1);
  ASSERT_EQ(shop.lines.size(), 2u);
  EXPECT_EQ(shop.lines[0],
            "Shop#ShopStore: MotorOil_Meshes entry 1 or MotorOilCans entry 1 is not set; that "
            "item is not sold");
  buy(*shop.shop, "oil oil oil");
  EXPECT_EQ(shop.shop->OilAmount, 0);
  EXPECT_EQ(shop.shop->StorePayment, 2);
  EXPECT_TRUE(shop.shown("Shelf/MotorOil1"));
}

TEST(ShopStore, WithoutTheBalanceHolderTheTillWarnsAndRefusesEveryPayment) {
  ShopScene shop(100, R"("#ShopStore.RewardedAds_Script": null)");
  shop.frames(1);
  ASSERT_EQ(shop.lines.size(), 1u);
  EXPECT_EQ(shop.lines[0],
            "Shop#ShopStore: RewardedAds_Script is not set; no payment goes through");
  buy(*shop.shop, "red");
  shop.log.clear();
  shop.shop->AcceptPayment();
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "beep@1 Total=5@2");
  EXPECT_FALSE(shop.shown("Goods/RedPaint"));
  EXPECT_EQ(shop.shop->StorePayment, 5);
}

}  // namespace
}  // namespace glowplug
