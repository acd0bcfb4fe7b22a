// The shops' tills as a customer sees them: the display's figures keep their colours (a green
// total, an amber balance), and a payment the balance does not cover turns the electronics
// shop's balance red on the display itself, not only in its off-screen label.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "economy/electronics_shop_register.h"
#include "economy/rewarded_ads.h"
#include "tests/frontend/viewpoint.h"

namespace glowplug {
namespace {

using test::PixelBox;
using test::Viewpoint;

// The brightest part of a figure: the mean colour of the box's pixels brighter than its middle
// luma, so the dark display between the strokes does not dilute the letters' colour.
std::array<double, 3> inkOf(Viewpoint& town, const PixelBox& box) {
  std::array<double, 3> sum{0, 0, 0};
  int count = 0;
  double brightest = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      brightest = std::max(brightest, town.luma({x, y, 1, 1}));
    }
  }
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      const std::array<double, 3> c = town.color({x, y, 1, 1});
      if (test::luma(c) < brightest * 0.5) continue;
      for (int i = 0; i < 3; ++i) sum[i] += c[i];
      ++count;
    }
  }
  if (count == 0) return sum;
  for (double& v : sum) v /= count;
  return sum;
}

// Looks at a till's display from where the customer stands, half a metre in front of it.
std::array<double, 3> figureColour(Viewpoint& town, const std::string& digits,
                                   Vec3 towardsCustomer) {
  const Vec3 at = town.object(digits).position();
  town.look(at + towardsCustomer * 0.6f + Vec3{0, 0.15f, 0}, at);
  return inkOf(town, town.around(at, 7));
}

constexpr const char* kTill = "Buildings/ElectronicsShop/Till";
constexpr const char* kDisplay = "Buildings/ElectronicsShop/Till/Register/Display/";

TEST(ShopsLook, ARefusedPaymentTurnsTheTillsBalanceRedOnItsDisplay) {
  Viewpoint town("Town", 12, 120);
  town.standAt({9.6f, 0, 6});          // in the shop, where its furnishings are drawn
  town.object(kTill).setActive(true);  // the shop is open
  town.object("Economy").component<RewardedAds>()->CurrentBalance = 8;
  town.frames(2);
  const Vec3 customer{0, 0, -1};  // the till faces the shop's floor, towards -z
  const auto total = figureColour(town, std::string(kDisplay) + "TotalDigits", customer);
  const auto before = figureColour(town, std::string(kDisplay) + "BalanceDigits", customer);
  town.save("electronics_till");
  EXPECT_GT(total[1], total[0] + 0.15) << "the total is green";
  EXPECT_GT(before[1], 0.45 * before[0]) << "the balance is amber";
  EXPECT_GT(before[0], before[2] + 0.2);

  auto& till = *town.object(kTill).component<ElectronicsShopRegister>();
  till.BuyTheTelly();  // 30, more than the 8 there is
  till.AcceptPayments();
  town.frames(2);
  const auto refused = figureColour(town, std::string(kDisplay) + "BalanceDigits", customer);
  town.save("electronics_till_refused");
  EXPECT_GT(refused[0], 0.35) << "still lit";
  EXPECT_LT(refused[1], 0.3 * refused[0]) << "red, not amber";

  till.DismissPayments();
  town.frames(2);
  const auto after = figureColour(town, std::string(kDisplay) + "BalanceDigits", customer);
  EXPECT_GT(after[1], 0.45 * after[0]) << "amber again after cancelling";
}

TEST(ShopsLook, TheSuppliesShopsFiguresKeepTheirColours) {
  Viewpoint town("Town", 12, 120);
  town.standAt({-12.4f, 0, 16});  // in the shop, where its furnishings are drawn
  town.object("Economy").component<RewardedAds>()->CurrentBalance = 8;
  town.frames(2);
  const std::string display = "Buildings/Shop/SuppliesShop/Counter/Register/Display/";
  const Vec3 customer{0, 0, 1};  // its register faces +z
  const auto total = figureColour(town, display + "TotalDigits", customer);
  const auto balance = figureColour(town, display + "BalanceDigits", customer);
  town.save("supplies_till");
  EXPECT_GT(total[1], total[0] + 0.15) << "the total is green";
  EXPECT_GT(balance[1], 0.45 * balance[0]) << "the balance is amber";
  EXPECT_GT(balance[0], balance[2] + 0.2);
}

}  // namespace
}  // namespace glowplug
