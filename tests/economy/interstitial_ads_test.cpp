// The interstitial: loaded a second after creation, shown unchecked when asked, and loaded again
// after every viewing however it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/economy/ads_scene.h"

namespace glowplug::test {
namespace {

// Loaded in frame 129; asked for after frame 130; the viewing ends in frame 450 and the reload
// arrives in frame 514.
TEST(InterstitialAds, ReloadsAfterEveryEnding) {
  for (ShowCompletion ending :
       {ShowCompletion::Completed, ShowCompletion::Skipped, ShowCompletion::Unknown}) {
    SCOPED_TRACE(static_cast<int>(ending));
    AdsScene w;
    w.service.settings.result = ending;
    w.start();
    w.untilFrame(130);
    w.interstitial->ShowAds();
    w.untilFrame(513);
    EXPECT_FALSE(w.service.isLoaded("Interstitial_Android"));
    w.untilFrame(514);
    EXPECT_TRUE(w.service.isLoaded("Interstitial_Android"));
    EXPECT_EQ(w.log.back(), "AdsLoaded@514");
    EXPECT_EQ(w.timesLoaded("Interstitial_Android"), 2);
    EXPECT_EQ(w.rewarded->CurrentBalance, 0);  // interstitials never pay
  }
}

// A taxi ride asks twice (boarding and leaving); the second ask finds nothing loaded yet and is
// only logged, and the ride goes on.
TEST(InterstitialAds, AskWhileNothingIsLoadedIsOnlyLogged) {
  AdsScene w;
  w.start();
  w.untilFrame(130);
  w.interstitial->ShowAds();
  w.interstitial->ShowAds();
  w.untilFrame(131);
  EXPECT_EQ(w.log.back(), "Vantor Add loading failed: NOT_READY - placement not loaded@131");
  w.untilFrame(1000);
  EXPECT_EQ(w.timesLoaded("Interstitial_Android"), 2);  // the failed ask did not reload
}

TEST(InterstitialAds, FailedShowIsNotFollowedByAReload) {
  AdsScene w;
  w.service.settings.failShow = true;
  w.start();
  w.untilFrame(130);
  w.interstitial->ShowAds();
  w.untilFrame(1000);
  EXPECT_EQ(w.timesLoaded("Interstitial_Android"), 1);
  EXPECT_EQ(w.log.back(), "Vantor Add loading failed: INTERNAL_ERROR - simulated show failure@131");
}

}  // namespace
}  // namespace glowplug::test
