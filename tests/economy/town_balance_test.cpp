// The town's HUD shows the player's money from the first frame and follows every change of it:
// a viewing watched through the HUD's own button, and a fare or a shop writing the balance.
#include <gtest/gtest.h>

#include "economy/rewarded_ads.h"
#include "engine/ui_text.h"
#include "tests/support/game_scene.h"

namespace glowplug::test {
namespace {

TEST(TownBalance, HudShowsTheBalanceAndFollowsIt) {
  GameScene town("Town");
  const TextLabel& shown = *town.object("HUD/Balance").component<TextLabel>();
  RewardedAds& money = *town.object("Economy").component<RewardedAds>();
  EXPECT_EQ(shown.text(), "0");

  while (!town.object("HUD/WatchAd").activeSelf() && town.engine().time().frameCount < 600) {
    town.frames(1);
  }
  town.touch("HUD/WatchAd");
  const auto viewingEnds = town.engine().time().frameCount + 600;  // well past a viewing
  while (town.engine().time().frameCount < viewingEnds) town.frames(1);
  ASSERT_EQ(money.CurrentBalance, 1);
  EXPECT_EQ(shown.text(), "1");

  money.CurrentBalance += 14;  // as a fare pays it
  town.frames(1);
  EXPECT_EQ(shown.text(), "15");
}

}  // namespace
}  // namespace glowplug::test
