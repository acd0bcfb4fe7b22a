// The rewarded advertisement behind the on-screen "watch" button, and the player's balance: each
// completed viewing pays one unit. Fares and the shops change `CurrentBalance` directly.
#pragma once

#include <string>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class TextLabel;

class RewardedAds : public Component, public AdsLoadListener, public AdsShowListener {
  GLOWPLUG_COMPONENT(RewardedAds)

 private:
  // Set once a viewing has been paid and cleared when the next advertisement has loaded, so a
  // duplicated or late completion report pays nothing.
  bool Protected = false;
  std::string CurrentRewardedId;  // the placement actually used, picked by the platform at creation

 public:
  int CurrentBalance = 0;  // the player's money in whole units; no bounds are enforced here
  std::string RewardedAndroidId = "Rewarded_Android";
  std::string RewardedIosId = "Rewarded_iOS";
  SceneObject* WatchAdButton = nullptr;  // shown while an advertisement is ready to watch
  // The HUD's money, next to the watch button, so a player sees what a viewing or a fare paid
  // without walking to a shop's register; optional.
  TextLabel* BalanceLabel = nullptr;

  void onCreate() override;
  void onFrame() override;
  void ShowAds();
  // Asks the service for the next advertisement; also the delayed retry after a failed load.
  void LoadAd();

  void onAdLoaded(const std::string& placement) override;
  void onAdLoadFailed(const std::string& placement, AdsLoadError error,
                      const std::string& message) override;
  void onShowFailure(const std::string& placement, AdsShowError error,
                     const std::string& message) override;
  void onShowStart(const std::string& /*placement*/) override {}
  void onShowClick(const std::string& /*placement*/) override {}
  void onShowComplete(const std::string& placement, ShowCompletion state) override;

  bool isProtected() const { return Protected; }
  const std::string& currentRewardedId() const { return CurrentRewardedId; }

  static void reflect(Reflector<RewardedAds>& r);

  // A service that has just said "no fill" is not asked again at once.
  static constexpr double kRetryAfterFailedLoad = 10;

 private:
  // Only one request at a time: a duplicated or late report must not stack up loads.
  void reloadUnlessAsked();
  void setButtonShown(bool shown);

  bool loadAsked_ = false;  // a load is on its way, or its retry is scheduled
};

}  // namespace glowplug
