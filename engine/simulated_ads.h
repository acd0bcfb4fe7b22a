// A local advertising service for headless runs and tests: loads succeed after a delay, shows
// complete after a viewing time, and its settings make it fail, skip or report an unknown result.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads.h"

namespace glowplug {

class Engine;

class SimulatedAds : public AdsService {
 public:
  struct Settings {
    double initDelay = 0.5;   // seconds until initialisation completes
    double loadDelay = 1.0;   // seconds until a placement or banner has loaded
    double showDuration = 5;  // seconds a viewing lasts
    bool failInit = false;    // initialisation reports a failure
    bool failLoad = false;    // loads report "no fill"
    bool failShow = false;    // shows report an internal error
    ShowCompletion result = ShowCompletion::Completed;  // how a viewing ends
  };

  explicit SimulatedAds(Engine& engine) : engine_(engine) {}

  void initialize(const std::string& gameId, bool testMode, AdsInitListener* listener) override;
  bool isInitialized() const override { return initialized_; }
  void load(const std::string& placement, AdsLoadListener* listener) override;
  void show(const std::string& placement, AdsShowListener* listener) override;
  void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void loadBanner(const std::string& placement, BannerLoadCallbacks callbacks) override;
  void showBanner(const std::string& placement, BannerShowCallbacks callbacks) override;
  void hideBanner() override { bannerShown_ = false; }
  void update() override;

  Settings settings;
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  bool bannerShown() const { return bannerShown_; }
  bool isLoaded(const std::string& placement) const { return loaded_.count(placement) > 0; }

 private:
  struct Pending {
    double due;
    uint64_t sequence;
    uint64_t generation;  // scene that asked; callbacks for an unloaded scene are dropped
    std::function<void()> deliver;
  };
  void later(double delay, std::function<void()> deliver);
  // Requests before initialisation has completed wait for it.
  void whenInitialized(std::function<void()> request);
  void event(const char* type, const std::string& placement);

  Engine& engine_;
  std::string gameId_;
  bool testMode_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  std::set<std::string> loaded_;
  std::vector<Pending> pending_;
  std::vector<std::pair<uint64_t, std::function<void()>>> waitingForInit_;
  uint64_t sequence_ = 0;
};

}  // namespace glowplug
