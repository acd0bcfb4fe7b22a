// The banner: loaded a few seconds after the scene starts, so it never competes with the
// scene's first frames, and shown the moment it has loaded. A failed load is only logged.
#pragma once

#include <string>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class BannerAds : public Component {
  GLOWPLUG_COMPONENT(BannerAds)

 private:
  std::string CurrentBannerAdsID;  // the placement actually used, picked by the platform at start

 public:
  BannerPosition PositionOfBanner = BannerPosition::BottomCenter;  // anchor on the screen
  std::string BannerAndroid_ID = "Banner_Android";
  std::string BannerIOS_ID = "Banner_iOS";

  // Seconds from the start of the scene to the banner's load request.
  static constexpr double kLoadDelay = 6;

  void onStart() override;
  void LoadBanner();
  void OnBannerLoaded();
  void ShowBannerAd();
  void OnBannerError(const std::string& message);
  void OnBannerClicked() {}
  void OnBannerHidden() {}
  void OnBannerShown() {}

  const std::string& currentBannerAdsID() const { return CurrentBannerAdsID; }

  static void reflect(Reflector<BannerAds>& r);
};

}  // namespace glowplug
