// The full-screen advertisement between rides: kept loaded, shown when a taxi zone asks, and
// loaded again after every viewing however it ended. A failed load is not retried.
#pragma once

#include <string>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class InterstitialAds : public Component, public AdsLoadListener, public AdsShowListener {
  GLOWPLUG_COMPONENT(InterstitialAds)

 private:
  std::string InterstitialId;  // the placement actually used, picked by the platform at creation

 public:
  std::string InterstitialAndroidId = "Interstitial_Android";
  std::string InterstitialIosId = "Interstitial_iOS";

  // Seconds from the scene's creation to the first load request.
  static constexpr double kFirstLoadDelay = 1;

  void onCreate() override;
  void LoadAd();
  // Asks for a viewing without checking that one has loaded; the service reports it if not.
  void ShowAds();

  void onAdLoaded(const std::string& placement) override;
  void onAdLoadFailed(const std::string& placement, AdsLoadError error,
                      const std::string& message) override;
  void onShowFailure(const std::string& placement, AdsShowError error,
                     const std::string& message) override;
  void onShowStart(const std::string& /*placement*/) override {}
  void onShowClick(const std::string& /*placement*/) override {}
  void onShowComplete(const std::string& placement, ShowCompletion state) override;

  const std::string& interstitialId() const { return InterstitialId; }

  static void reflect(Reflector<InterstitialAds>& r);
};

}  // namespace glowplug
