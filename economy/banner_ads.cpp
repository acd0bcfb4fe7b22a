/*
 * The start picks the placement and the screen position, then schedules the load. A successful
 * load leads straight to showing the banner, while a failed one ends the chain with a log line.
 */
#include "economy/banner_ads.h"

#include "economy/ads_common.h"
#include "engine/engine.h"

namespace glowplug {

void BannerAds::reflect(Reflector<BannerAds>& r) {
  r.hidden("CurrentBannerAdsID", &BannerAds::CurrentBannerAdsID)
      .field("PositionOfBanner", &BannerAds::PositionOfBanner)
      .field("BannerAndroid_ID", &BannerAds::BannerAndroid_ID)
      .field("BannerIOS_ID", &BannerAds::BannerIOS_ID);
  r.op<&BannerAds::LoadBanner>("LoadBanner")
      .op<&BannerAds::OnBannerLoaded>("OnBannerLoaded")
      .op<&BannerAds::ShowBannerAd>("ShowBannerAd")
      .op<&BannerAds::OnBannerClicked>("OnBannerClicked")
      .op<&BannerAds::OnBannerHidden>("OnBannerHidden")
      .op<&BannerAds::OnBannerShown>("OnBannerShown");
}

void BannerAds::onStart() {
  // Picked before the load is scheduled, because LoadBanner and ShowBannerAd both read this
  // identifier and neither picks one itself.
  CurrentBannerAdsID = identifierForPlatform(engine(), BannerIOS_ID, BannerAndroid_ID);
  engine().ads().setBannerPosition(PositionOfBanner);
  schedule<&BannerAds::LoadBanner>(kLoadDelay);
}

// The service drops callbacks meant for a scene that has gone, so capturing `this` is safe.
void BannerAds::LoadBanner() {
  BannerLoadCallbacks callbacks;
  callbacks.loaded = [this] { OnBannerLoaded(); };
  callbacks.error = [this](const std::string& message) { OnBannerError(message); };
  engine().ads().loadBanner(CurrentBannerAdsID, std::move(callbacks));
}

void BannerAds::OnBannerLoaded() {
  ShowBannerAd();
}

void BannerAds::ShowBannerAd() {
  // The three handlers have empty bodies, so a click, a hide or a show changes nothing in this
  // component.
  BannerShowCallbacks callbacks;
  callbacks.clicked = [this] { OnBannerClicked(); };
  callbacks.hidden = [this] { OnBannerHidden(); };
  callbacks.shown = [this] { OnBannerShown(); };
  engine().ads().showBanner(CurrentBannerAdsID, std::move(callbacks));
}

// No new load is scheduled after an error, so the banner stays away unless LoadBanner is called
// again.
void BannerAds::OnBannerError(const std::string& message) {
  engine().log("Banner:" + message);
}

}  // namespace glowplug
