// The rewarded advertisement and the balance: what each way a viewing can end pays, shows and
// reloads, and the guard that keeps one viewing from paying twice.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/economy/ads_scene.h"

namespace glowplug::test {
namespace {

// Loaded in frame 97; pressed after frame 130, once the interstitial's line is logged; a viewing
// lasts 5 s (ends in frame 450) and a reload takes 1 s (frame 514). Every ending brings the
// button back with a fresh advertisement, and the next viewing, watched to the end, pays.
TEST(RewardedAds, EachEndingOfAViewing) {
  struct Case {
    std::string name;
    std::function<void(SimulatedAds::Settings&)> configure;
    int balance;
    std::string logAfterPress;
  };
  const std::vector<Case> cases = {
      {"completed: pays 1, reloads, offers the next", [](auto&) {}, 8, "Loaded@514"},
      {"skipped: pays nothing, reloads, offers the next",
       [](auto& s) { s.result = ShowCompletion::Skipped; }, 7, "Loaded@514"},
      {"unknown ending: as skipped", [](auto& s) { s.result = ShowCompletion::Unknown; }, 7,
       "Loaded@514"},
      {"show fails: logged, reloaded at once", [](auto& s) { s.failShow = true; }, 7,
       "Vantor Add loading failed: INTERNAL_ERROR - simulated show failure@131 | Loaded@195"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene w;
    w.start(7);
    w.untilFrame(130);
    ASSERT_TRUE(w.watchButton->activeSelf());
    c.configure(w.service.settings);
    const size_t logBefore = w.log.size();
    w.rewarded->ShowAds();
    EXPECT_FALSE(w.watchButton->activeSelf());  // hidden as the viewing is asked for
    w.untilFrame(3000);
    EXPECT_EQ(w.rewarded->CurrentBalance, c.balance);
    EXPECT_TRUE(w.watchButton->activeSelf());
    EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 2);
    EXPECT_EQ(AdsScene::join({w.log.begin() + static_cast<long>(logBefore), w.log.end()}),
              c.logAfterPress);
    // The player who missed a reward can still earn one.
    w.service.settings = {};
    w.rewarded->ShowAds();
    w.untilFrame(4000);
    EXPECT_EQ(w.rewarded->CurrentBalance, c.balance + 1);
  }
}

// A failed load is logged and asked again 10 s later (640 frames), as long as it takes; the
// first load that arrives offers the viewing.
TEST(RewardedAds, FailedLoadIsRetriedUntilOneArrives) {
  const std::string noFill = "Vantor Add loading failed: NO_FILL - simulated: no fill";
  AdsScene w;
  w.service.settings.failLoad = true;
  w.start();
  w.untilFrame(1200);
  EXPECT_FALSE(w.watchButton->activeSelf());
  w.service.settings.failLoad = false;  // the service has something to show again
  w.untilFrame(1504);
  EXPECT_FALSE(w.watchButton->activeSelf());
  w.untilFrame(1505);
  EXPECT_TRUE(w.watchButton->activeSelf());
  EXPECT_EQ(AdsScene::join(w.log), "Initialization Completed!@33 | " + noFill + "@97 | " + noFill +
                                       "@129 | Banner:simulated: no fill@449 | " + noFill +
                                       "@801 | Loaded@1505");
  w.rewarded->ShowAds();
  w.untilFrame(2000);
  EXPECT_EQ(w.rewarded->CurrentBalance, 1);
}

// Reports that arrive twice, or while a load is already on its way, ask for one load only.
TEST(RewardedAds, OneReloadHoweverManyReportsAskForIt) {
  struct Case {
    std::string name;
    std::function<void(AdsScene&)> report;
  };
  const std::vector<Case> cases = {
      {"skipped twice",
       [](AdsScene& w) {
         w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Skipped);
         w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Skipped);
       }},
      {"show failed twice",
       [](AdsScene& w) {
         w.rewarded->onShowFailure("Rewarded_Android", AdsShowError::InternalError, "a");
         w.rewarded->onShowFailure("Rewarded_Android", AdsShowError::InternalError, "b");
       }},
      {"completed, then skipped late",
       [](AdsScene& w) {
         w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Completed);
         w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Skipped);
       }},
      {"another placement's ending reloads nothing",
       [](AdsScene& w) {
         w.rewarded->onShowComplete("Interstitial_Android", ShowCompletion::Skipped);
         w.rewarded->onShowFailure("Interstitial_Android", AdsShowError::InternalError, "c");
         w.rewarded->LoadAd();  // the one reload this case expects
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene w;
    w.start();
    w.untilFrame(100);
    ASSERT_EQ(w.timesLoaded("Rewarded_Android"), 1);
    c.report(w);
    w.untilFrame(1000);
    EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 2);
  }
}

TEST(RewardedAds, GuardHoldsFromPaymentUntilTheNextLoad) {
  AdsScene w;
  w.start();
  w.untilFrame(100);
  EXPECT_FALSE(w.rewarded->isProtected());
  w.rewarded->ShowAds();
  w.untilFrame(420);  // the viewing completes in this frame
  EXPECT_EQ(w.rewarded->CurrentBalance, 1);
  EXPECT_TRUE(w.rewarded->isProtected());
  EXPECT_FALSE(w.watchButton->activeSelf());
  w.untilFrame(484);  // the reload arrives
  EXPECT_FALSE(w.rewarded->isProtected());
  EXPECT_TRUE(w.watchButton->activeSelf());
  // A second viewing pays again.
  w.rewarded->ShowAds();
  w.untilFrame(1000);
  EXPECT_EQ(w.rewarded->CurrentBalance, 2);
  EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 3);
}

TEST(RewardedAds, TwoReportsOfOneViewingPayOnceAndReloadOnce) {
  AdsScene w;
  w.start(5);
  w.untilFrame(100);
  w.rewarded->ShowAds();
  w.untilFrame(420);  // the service's own report has paid
  ASSERT_EQ(w.rewarded->CurrentBalance, 6);
  w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Completed);  // a late duplicate
  w.rewarded->onShowComplete("Rewarded_Android", ShowCompletion::Completed);
  EXPECT_EQ(w.rewarded->CurrentBalance, 6);
  w.untilFrame(1000);
  EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 2);
  EXPECT_EQ(w.rewarded->CurrentBalance, 6);
}

TEST(RewardedAds, OnlyACompletedViewingOfItsOwnPlacementPays) {
  struct Case {
    std::string placement;
    ShowCompletion state;
    int balance;
  };
  const std::vector<Case> cases = {
      {"Rewarded_Android", ShowCompletion::Completed, 1},
      {"Rewarded_Android", ShowCompletion::Skipped, 0},
      {"Rewarded_Android", ShowCompletion::Unknown, 0},
      {"Rewarded_iOS", ShowCompletion::Completed, 0},  // not this platform's placement
      {"Interstitial_Android", ShowCompletion::Completed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement + " " + std::to_string(static_cast<int>(c.state)));
    AdsScene w;
    w.start();
    w.untilFrame(100);
    w.rewarded->onShowComplete(c.placement, c.state);
    EXPECT_EQ(w.rewarded->CurrentBalance, c.balance);
    EXPECT_EQ(w.rewarded->isProtected(), c.balance == 1);
  }
}

// Another placement's load is logged but neither offers a viewing nor lifts the guard.
TEST(RewardedAds, LoadOfAnotherPlacementChangesNothing) {
  AdsScene w;
  w.start();
  w.untilFrame(100);
  w.rewarded->ShowAds();
  w.untilFrame(420);
  ASSERT_TRUE(w.rewarded->isProtected());
  w.rewarded->onAdLoaded("Interstitial_Android");
  EXPECT_EQ(w.engine.logLines().back(), "Loaded");
  EXPECT_TRUE(w.rewarded->isProtected());
  EXPECT_FALSE(w.watchButton->activeSelf());
}

// The balance has no bounds of its own: the shops decide what they may take.
TEST(RewardedAds, BalanceStartsFromTheSceneAndIsNotBounded) {
  AdsScene w;
  w.start(-3);
  w.untilFrame(100);
  w.rewarded->ShowAds();
  w.untilFrame(500);
  EXPECT_EQ(w.rewarded->CurrentBalance, -2);
}

// A viewing paid into a balance at the top of the int keeps it there: it never wraps into a
// debt.
TEST(RewardedAds, AViewingPaidIntoTheLargestBalanceKeepsItThere) {
  AdsScene w;
  w.start(std::numeric_limits<int>::max() - 1);
  w.untilFrame(100);
  w.rewarded->ShowAds();
  w.untilFrame(600);
  EXPECT_EQ(w.rewarded->CurrentBalance, std::numeric_limits<int>::max());
  w.rewarded->ShowAds();
  w.untilFrame(1200);
  EXPECT_EQ(w.rewarded->CurrentBalance, std::numeric_limits<int>::max());
  EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 3) << "both viewings were paid and reloaded";
}

// A press before anything has loaded hides the button and is only logged by the service.
TEST(RewardedAds, PressBeforeLoadIsLoggedAndLeavesTheButtonHidden) {
  AdsScene w;
  w.start();
  w.untilFrame(10);
  w.watchButton->setActive(true);  // a scene may show the button from the start
  w.rewarded->ShowAds();
  w.untilFrame(11);
  EXPECT_FALSE(w.watchButton->activeSelf());
  EXPECT_EQ(w.engine.logLines().back(),
            "Vantor Add loading failed: NOT_READY - placement not loaded");
  w.untilFrame(97);
  EXPECT_TRUE(w.watchButton->activeSelf());  // its first load offers it after all
  EXPECT_EQ(w.rewarded->CurrentBalance, 0);
  w.untilFrame(1000);
  EXPECT_EQ(w.timesLoaded("Rewarded_Android"), 1);  // that load was on its way: none more
}

}  // namespace
}  // namespace glowplug::test
