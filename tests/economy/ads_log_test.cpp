// The advertising components together at scene start: what they log, when, and which
// identifiers they hand the service on each platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/economy/ads_scene.h"

namespace glowplug::test {
namespace {

// At 64 frames per second: the scene is created in frame 1, initialisation takes initDelay, each
// load 1 s; the interstitial asks 1 s after creation and the banner 6 s after start.
TEST(AdsStartUp, LogsEachStageOnTheFrameItArrives) {
  struct Case {
    std::string name;
    std::function<void(SimulatedAds::Settings&)> configure;
    std::string log;
    bool bannerShown;
  };
  const std::string noFill = "Vantor Add loading failed: NO_FILL - simulated: no fill";
  const std::vector<Case> cases = {
      {"all succeed", [](auto&) {}, "Initialization Completed!@33 | Loaded@97 | AdsLoaded@129",
       true},
      {"initialisation fails: every load waits for ever", [](auto& s) { s.failInit = true; },
       "Vantor Adds failed: INTERNAL_ERROR - simulated initialisation failure@33", false},
      {"loads fail: each logged once, banner included; only the rewarded one is asked again "
       "10 s later, until the recovered service fills it",
       [](auto& s) { s.failLoad = true; },
       "Initialization Completed!@33 | " + noFill + "@97 | " + noFill +
           "@129 | Banner:simulated: no fill@449 | " + noFill + "@801 | Loaded@1505",
       false},
      {"slow initialisation: the early rewarded and interstitial requests wait for it",
       [](auto& s) { s.initDelay = 3; },
       "Initialization Completed!@193 | Loaded@257 | AdsLoaded@257", true},
      {"initialisation after the banner's request: all three wait, in the order asked",
       [](auto& s) { s.initDelay = 8; },
       "Initialization Completed!@513 | Loaded@577 | AdsLoaded@577", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene w;
    c.configure(w.service.settings);
    w.start();
    w.untilFrame(1200);
    w.service.settings = {};  // a service that recovers: only a pending retry asks again
    w.untilFrame(6000);
    EXPECT_EQ(w.joinedLog(), c.log);
    EXPECT_EQ(w.service.bannerShown(), c.bannerShown);
  }
}

TEST(AdsStartUp, BannerAndWatchButtonAppearOnlyOnceLoaded) {
  AdsScene w;
  w.start();
  w.untilFrame(96);
  EXPECT_FALSE(w.watchButton->activeSelf());
  w.untilFrame(97);
  EXPECT_TRUE(w.watchButton->activeSelf());
  w.untilFrame(449);  // loaded in this frame; shown by the service's next delivery
  EXPECT_FALSE(w.service.bannerShown());
  w.untilFrame(450);
  EXPECT_TRUE(w.service.bannerShown());
}

// Each callback's own debug line, with the service's names for the error kinds.
TEST(AdsStartUp, DebugLinesReadExactly) {
  AdsScene w;
  w.start();
  w.frames(1);
  struct Case {
    std::function<void()> report;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[&] { w.initializer->onInitializationComplete(); }, "Initialization Completed!"},
      {[&] { w.initializer->onInitializationFailed(AdsInitError::AdBlockerDetected, "blocked"); },
       "Vantor Adds failed: AD_BLOCKER_DETECTED - blocked"},
      {[&] { w.initializer->onInitializationFailed(AdsInitError::Unknown, ""); },
       "Vantor Adds failed: UNKNOWN - "},
      {[&] { w.interstitial->onAdLoaded("Interstitial_Android"); }, "AdsLoaded"},
      {[&] { w.interstitial->onAdLoaded("elsewhere"); }, "AdsLoaded"},
      {[&] { w.interstitial->onAdLoadFailed("i", AdsLoadError::Timeout, "slow"); },
       "Vantor Add loading failed: TIMEOUT - slow"},
      {[&] { w.interstitial->onShowFailure("i", AdsShowError::AlreadyShowing, "busy"); },
       "Vantor Add loading failed: ALREADY_SHOWING - busy"},
      {[&] { w.rewarded->onAdLoaded("elsewhere"); }, "Loaded"},
      {[&] { w.rewarded->onAdLoadFailed("r", AdsLoadError::Initialize, "not yet"); },
       "Vantor Add loading failed: INITIALIZE_FAILED - not yet"},
      {[&] { w.rewarded->onShowFailure("r", AdsShowError::NoConnection, "offline"); },
       "Vantor Add loading failed: NO_CONNECTION - offline"},
      {[&] { w.banner->OnBannerError("no fill"); }, "Banner:no fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t before = w.engine.logLines().size();
    c.report();
    ASSERT_EQ(w.engine.logLines().size(), before + 1);
    EXPECT_EQ(w.engine.logLines().back(), c.line);
  }
}

TEST(AdsPlatform, OnlyTheIPhoneUsesTheIOSIdentifiers) {
  struct Case {
    Platform platform;
    std::string gameId, suffix;
  };
  const std::vector<Case> cases = {
      {Platform::Android, "glowplug-android-test", "Android"},
      {Platform::Desktop, "glowplug-android-test", "Android"},
      {Platform::IPhone, "glowplug-ios-test", "iOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix + " " + c.gameId);
    AdsScene w;
    w.engine.platform = c.platform;
    w.start();
    w.untilFrame(500);
    EXPECT_EQ(w.initializer->gameId(), c.gameId);
    EXPECT_EQ(w.service.gameId(), c.gameId);
    EXPECT_TRUE(w.service.testMode());
    EXPECT_EQ(w.rewarded->currentRewardedId(), "Rewarded_" + c.suffix);
    EXPECT_EQ(w.interstitial->interstitialId(), "Interstitial_" + c.suffix);
    EXPECT_EQ(w.banner->currentBannerAdsID(), "Banner_" + c.suffix);
    // What the service was actually asked to load.
    std::vector<std::string> loaded = w.loadedPlacements;
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(AdsScene::join(loaded),
              "Banner_" + c.suffix + " | Interstitial_" + c.suffix + " | Rewarded_" + c.suffix);
    // On the right platform the rewarded placement's own load shows the button.
    EXPECT_TRUE(w.watchButton->activeSelf());
  }
}

// The identifiers are settings: a scene may give its own, and the platform still picks.
TEST(AdsPlatform, SceneSetIdentifiersAreTheOnesUsed) {
  AdsScene w;
  w.engine.platform = Platform::IPhone;
  auto scene = std::make_unique<Scene>(w.engine, "Ads");
  SceneObject& o = scene->createObject("Ads");
  auto& init = scene->add<Ads_Initializer>(o, *w.registry.find("Ads_Initializer"));
  init.IOSGameId = "glowplug-ios-staging";
  init.testMode = false;
  auto& rewarded = scene->add<RewardedAds>(o, *w.registry.find("RewardedAds"));
  rewarded.RewardedIosId = "Rewarded_iOS_2";
  w.engine.setScene(std::move(scene));
  w.untilFrame(200);
  EXPECT_EQ(w.service.gameId(), "glowplug-ios-staging");
  EXPECT_FALSE(w.service.testMode());
  EXPECT_EQ(AdsScene::join(w.loadedPlacements), "Rewarded_iOS_2");
}

}  // namespace
}  // namespace glowplug::test
