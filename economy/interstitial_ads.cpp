/*
 * Requests a full-screen advertisement after creation, shows it on demand and requests the next
 * one when a viewing completes. Load and show requests both pass this object as the listener, so
 * their outcomes arrive later through the callbacks, which apart from the completion one only
 * write to the log.
 */
#include "economy/interstitial_ads.h"

#include "economy/ads_common.h"
#include "engine/engine.h"

namespace glowplug {

void InterstitialAds::reflect(Reflector<InterstitialAds>& r) {
  // onCreate overwrites this id with one of the two platform ids below, so a value set earlier
  // does not last.
  r.hidden("InterstitialId", &InterstitialAds::InterstitialId)
      .field("InterstitialAndroidId", &InterstitialAds::InterstitialAndroidId)
      .field("InterstitialIosId", &InterstitialAds::InterstitialIosId);
  r.op<&InterstitialAds::LoadAd>("LoadAd").op<&InterstitialAds::ShowAds>("ShowAds");
}

void InterstitialAds::onCreate() {
  // Must be set before any request, since LoadAd and ShowAds both pass this id to the service.
  InterstitialId = identifierForPlatform(engine(), InterstitialIosId, InterstitialAndroidId);
  schedule<&InterstitialAds::LoadAd>(kFirstLoadDelay);
}

void InterstitialAds::LoadAd() {
  engine().ads().load(InterstitialId, this);
}

void InterstitialAds::ShowAds() {
  engine().ads().show(InterstitialId, this);
}

void InterstitialAds::onAdLoaded(const std::string& /*placement*/) {
  engine().log("AdsLoaded");
}

void InterstitialAds::onAdLoadFailed(const std::string& /*placement*/, AdsLoadError error,
                                     const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
}

void InterstitialAds::onShowFailure(const std::string& /*placement*/, AdsShowError error,
                                    const std::string& message) {
  engine().log(adLoadingFailedLine(error, message));
}

// A skipped viewing used the loaded advertisement up just the same, so every ending reloads.
void InterstitialAds::onShowComplete(const std::string& /*placement*/, ShowCompletion /*state*/) {
  LoadAd();
}

}  // namespace glowplug
