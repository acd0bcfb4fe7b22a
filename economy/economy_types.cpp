/*
 * Adds the nine economy component types to the registry in a single call.
 */
#include "economy/economy_types.h"

#include "economy/ads_initializer.h"
#include "economy/banner_ads.h"
#include "economy/electronics_seller.h"
#include "economy/electronics_shop_register.h"
#include "economy/fuel_station_main.h"
#include "economy/interstitial_ads.h"
#include "economy/rewarded_ads.h"
#include "economy/shop_store.h"
#include "economy/simple_installer.h"
#include "engine/registry.h"

namespace glowplug {

// Each add names a concrete class, whose definition comes from the includes above, so a new
// component needs both its header and its own line here.
void registerEconomyTypes(Registry& registry) {
  registry.add<Ads_Initializer>();
  registry.add<BannerAds>();
  registry.add<InterstitialAds>();
  registry.add<RewardedAds>();
  registry.add<ShopStore>();
  registry.add<ElectronicsSeller>();
  registry.add<ElectronicsShopRegister>();
  registry.add<SimpleInstaller>();
  registry.add<FuelStationMain>();
}

}  // namespace glowplug
