#include "economy/rewarded_ads.h"

#include "economy/ads_common.h"
#include "economy/money.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"

namespace glowplug {

void RewardedAds::reflect(Reflector<RewardedAds>& r) {
  r.hidden("Protected", &RewardedAds::Protected)
      .hidden("CurrentRewardedId", &RewardedAds::CurrentRewardedId)
      .field("CurrentBalance", &RewardedAds::CurrentBalance)
      .field("RewardedAndroidId", &RewardedAds::RewardedAndroidId)
      .field("RewardedIosId", &RewardedAds::RewardedIosId)
      .field("WatchAdButton", &RewardedAds::WatchAdButton)
      .field("BalanceLabel", &RewardedAds::BalanceLabel);
  r.op<&RewardedAds::ShowAds>("ShowAds").op<&RewardedAds::LoadAd>("LoadAd");
}

void RewardedAds::onCreate() {
  CurrentRewardedId = identifierForPlatform(engine(), RewardedIosId, RewardedAndroidId);
  LoadAd();
}

// Every frame, as the registers do: fares and the shops change the balance without telling us.
void RewardedAds::onFrame() {
  if (BalanceLabel) BalanceLabel->setText(std::to_string(CurrentBalance));
}

void RewardedAds::LoadAd() {
  loadAsked_ = true;
  engine().ads().load(CurrentRewardedId, this);
}

// The button goes first, so a second press cannot ask for the same viewing again.
void RewardedAds::ShowAds() {
  setButtonShown(false);
  engine().ads().show(CurrentRewardedId, this);
}

void RewardedAds::onAdLoaded(const std::string& placement) {
  if (placement == CurrentRewardedId) {
    loadAsked_ = false;
    setButtonShown(true);
    Protected = false;
  }
  engine().log("Loaded");
}

// The button stays hidden until a later load succeeds; a player who met one empty moment can
// still earn later in the scene.
void RewardedAds::onAdLoadFailed(const std::string& placement, AdsLoadError error,
                                 const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
  if (placement != CurrentRewardedId) return;
  loadAsked_ = true;
  schedule<&RewardedAds::LoadAd>(kRetryAfterFailedLoad);
}

// Whatever the service had ready may be spent or was never there: a fresh one brings the button
// back.
void RewardedAds::onShowFailure(const std::string& placement, AdsShowError error,
                                const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
  if (placement == CurrentRewardedId) reloadUnlessAsked();
}

// Only a viewing watched to the end pays, and only the first report of it. Every ending of a
// viewing used the advertisement up, so a skipped or unknown one reloads too, paying nothing.
void RewardedAds::onShowComplete(const std::string& placement, ShowCompletion state) {
  if (placement != CurrentRewardedId) return;
  if (state != ShowCompletion::Completed) {
    reloadUnlessAsked();
    return;
  }
  if (Protected) return;
  Protected = true;
  LoadAd();
  CurrentBalance = addMoney(CurrentBalance, 1);
}

void RewardedAds::reloadUnlessAsked() {
  if (!loadAsked_) LoadAd();
}

void RewardedAds::setButtonShown(bool shown) {
  if (WatchAdButton) WatchAdButton->setActive(shown);
}

}  // namespace glowplug
