#include "economy/rewarded_ads.h"

#include "economy/ads_common.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void RewardedAds::reflect(Reflector<RewardedAds>& r) {
  r.hidden("Protected", &RewardedAds::Protected)
      .hidden("CurrentRewardedId", &RewardedAds::CurrentRewardedId)
      .field("CurrentBalance", &RewardedAds::CurrentBalance)
      .field("RewardedAndroidId", &RewardedAds::RewardedAndroidId)
      .field("RewardedIosId", &RewardedAds::RewardedIosId)
      .field("WatchAdButton", &RewardedAds::WatchAdButton);
  r.op("ShowAds", &RewardedAds::ShowAds);
}

void RewardedAds::onCreate() {
  CurrentRewardedId = identifierForPlatform(engine(), RewardedIosId, RewardedAndroidId);
  engine().ads().load(CurrentRewardedId, this);
}

// The button goes first, so a second press cannot ask for the same viewing again.
void RewardedAds::ShowAds() {
  setButtonShown(false);
  engine().ads().show(CurrentRewardedId, this);
}

void RewardedAds::onAdLoaded(const std::string& placement) {
  if (placement == CurrentRewardedId) {
    setButtonShown(true);
    Protected = false;
  }
  engine().log("Loaded");
}

void RewardedAds::onAdLoadFailed(const std::string& /*placement*/, AdsLoadError error,
                                 const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
}

void RewardedAds::onShowFailure(const std::string& /*placement*/, AdsShowError error,
                                const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
}

// Only a viewing watched to the end pays, and only the first report of it; a skipped or unknown
// ending is not reloaded, so no further reward is offered in this scene.
void RewardedAds::onShowComplete(const std::string& placement, ShowCompletion state) {
  if (placement != CurrentRewardedId || state != ShowCompletion::Completed || Protected) return;
  Protected = true;
  engine().ads().load(CurrentRewardedId, this);
  CurrentBalance += 1;
}

void RewardedAds::setButtonShown(bool shown) {
  if (WatchAdButton) WatchAdButton->setActive(shown);
}

}  // namespace glowplug
