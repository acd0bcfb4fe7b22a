// Starts the advertising service once per scene, as soon as the scene is created, so the
// placements' first loads (which wait for it) can begin.
#pragma once

#include <string>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Ads_Initializer : public Component, public AdsInitListener {
  GLOWPLUG_COMPONENT(Ads_Initializer)

 public:
  bool testMode = true;  // the service's test mode: no real advertisements, no real revenue

 private:
  std::string GameId;  // the identifier actually used, picked by the platform at creation

 public:
  std::string AndroidGameId = "glowplug-android-test";  // the store build for Android
  std::string IOSGameId = "glowplug-ios-test";          // the store build for iOS

  void onCreate() override;
  void DoInitialization();

  void onInitializationComplete() override;
  void onInitializationFailed(AdsInitError error, const std::string& message) override;

  const std::string& gameId() const { return GameId; }

  static void reflect(Reflector<Ads_Initializer>& r);
};

}  // namespace glowplug
