/*
 * On creation this picks the platform's identifier and passes it to the advertising service with
 * the component itself as listener. The service answers through one of the two callbacks, and both
 * only write to the log.
 */
#include "economy/ads_initializer.h"

#include "economy/ads_common.h"
#include "engine/engine.h"

namespace glowplug {

void Ads_Initializer::reflect(Reflector<Ads_Initializer>& r) {
  r.field("testMode", &Ads_Initializer::testMode)
      .hidden("GameId", &Ads_Initializer::GameId)
      .field("AndroidGameId", &Ads_Initializer::AndroidGameId)
      .field("IOSGameId", &Ads_Initializer::IOSGameId);
  r.op<&Ads_Initializer::DoInitialization>("DoInitialization");
}

void Ads_Initializer::onCreate() {
  DoInitialization();
}

void Ads_Initializer::DoInitialization() {
  // Overwritten on every call, so a value set beforehand has no effect.
  GameId = identifierForPlatform(engine(), IOSGameId, AndroidGameId);
  engine().ads().initialize(GameId, testMode, this);
}

void Ads_Initializer::onInitializationComplete() {
  engine().log("Initialization Completed!");
}

// A failure starts no retry here; another attempt needs a new call to DoInitialization.
void Ads_Initializer::onInitializationFailed(AdsInitError error, const std::string& message) {
  engine().log("Vantor Adds failed: " + adsErrorName(error) + " - " + message);
}

}  // namespace glowplug
