// A tiny town corner with the four advertising components on the real engine and its simulated
// advertising service, at 64 frames per second so that every delay lands on an exact frame.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/ads_initializer.h"
#include "economy/banner_ads.h"
#include "economy/interstitial_ads.h"
#include "economy/rewarded_ads.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/simulated_ads.h"
#include "game/game_types.h"

namespace glowplug::test {

struct AdsScene {
  static constexpr int kFrameRate = 64;

  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  SimulatedAds& service = dynamic_cast<SimulatedAds&>(engine.ads());
  Ads_Initializer* initializer = nullptr;
  BannerAds* banner = nullptr;
  InterstitialAds* interstitial = nullptr;
  RewardedAds* rewarded = nullptr;
  SceneObject* watchButton = nullptr;
  std::vector<std::string> log;               // "line@frame" for each debug line
  std::vector<std::string> loadedPlacements;  // each placement as the service reports it loaded

  AdsScene() {
    engine.targetFrameRate = kFrameRate;
    engine.onEvent([this](const Event& e) {
      if (e.type == "log") log.push_back(e.data["line"].get<std::string>() + "@" + at(e));
      if (e.type == "ad_loaded") loadedPlacements.push_back(e.data["placement"]);
    });
  }

  // Builds the scene; the platform and the service's settings must be chosen before this.
  void start(int startingBalance = 0) {
    auto scene = std::make_unique<Scene>(engine, "Ads");
    SceneObject& ads = scene->createObject("Ads");
    initializer = &scene->add<Ads_Initializer>(ads, type("Ads_Initializer"));
    banner = &scene->add<BannerAds>(ads, type("BannerAds"));
    interstitial = &scene->add<InterstitialAds>(ads, type("InterstitialAds"));
    rewarded = &scene->add<RewardedAds>(ads, type("RewardedAds"));
    watchButton = &scene->createObject("WatchAdButton");
    watchButton->setActive(false);  // hidden until an advertisement is ready
    rewarded->WatchAdButton = watchButton;
    rewarded->CurrentBalance = startingBalance;
    engine.setScene(std::move(scene));
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame();
  }
  void seconds(double s) { frames(static_cast<int>(s * kFrameRate + 0.5)); }
  // Runs until the frame count reaches `frame` (the frame numbers of the logs).
  void untilFrame(int64_t frame) {
    while (engine.time().frameCount < frame) engine.frame();
  }

  std::string joinedLog() const { return join(log); }
  static std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " | ") + s;
    return out;
  }
  int timesLoaded(const std::string& placement) const {
    int n = 0;
    for (const auto& p : loadedPlacements) n += p == placement ? 1 : 0;
    return n;
  }

 private:
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }
  const TypeInfo& type(const char* name) const { return *registry.find(name); }
  static std::string at(const Event& e) { return std::to_string(e.frame); }
};

}  // namespace glowplug::test
