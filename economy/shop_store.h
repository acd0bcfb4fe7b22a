// The supplies shop's till. Taking an item off the shelf calls its buy operation, which hides
// the shelf item and adds its price to the basket; at the register the player pays (the balance
// is charged and the bought twins appear) or cancels (the basket goes back on the shelf).
//
// Every shelf item has a bought twin, and the pair's visibility is the only record of the
// basket: a hidden shelf item with a hidden twin is in the basket, a hidden shelf item with a
// shown twin has been paid for.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class RewardedAds;
class TextLabel;

class ShopStore : public Component {
  GLOWPLUG_COMPONENT(ShopStore)

 public:
  int StorePayment = 0;       // the basket total, money units
  int CoolantAmount = -1;     // index of the last coolant shelf item taken; -1 when none
  int OilAmount = -1;         // the same for motor oil
  int DieselAmount = -1;      // the same for diesel cans
  int BrakeFluidAmount = -1;  // the same for brake fluid
  // Prices by slot, money units: 0 barrel, 1 coolant, 2 motor oil, 3 diesel, 4 brake fluid,
  // 5 each paint spray.
  std::vector<int> PriceListOfShop;
  SceneObject* Barrel_Mesh = nullptr;           // the barrel on the shelf
  std::vector<SceneObject*> Coolant_Meshes;     // coolant cans on the shelf, taken in order
  std::vector<SceneObject*> MotorOil_Meshes;    // motor-oil cans on the shelf
  std::vector<SceneObject*> DieselCan_Meshes;   // diesel cans on the shelf
  std::vector<SceneObject*> BrakeFluid_Meshes;  // brake-fluid cans on the shelf
  SceneObject* RedPaint_Mesh = nullptr;         // the paint sprays on the shelf
  SceneObject* GreenPaint_Mesh = nullptr;
  SceneObject* BluePaint_Mesh = nullptr;
  SceneObject* Barrel = nullptr;             // the bought barrel, a usable object
  std::vector<SceneObject*> CoolantCans;     // bought coolant cans, indexed as the shelf's
  std::vector<SceneObject*> MotorOilCans;    // bought motor-oil cans
  std::vector<SceneObject*> DieselCans;      // bought diesel cans
  std::vector<SceneObject*> BrakeFluidCans;  // bought brake-fluid cans
  SceneObject* RedPaint = nullptr;           // the bought paint sprays
  SceneObject* GreenPaint = nullptr;
  SceneObject* BluePaint = nullptr;
  RewardedAds* RewardedAds_Script = nullptr;  // holds the balance CurrentBalance
  TextLabel* TotalNum = nullptr;              // shows the basket total
  TextLabel* Balance = nullptr;               // shows the balance
  AudioClip* BeepSound = nullptr;             // the register's beep
  AudioSource* RegisterSource = nullptr;      // plays the beep as a one-shot

  void onStart() override;
  void onFrame() override;

  void BuyBarrel();
  void BuyCoolant();
  void BuyMotorOil();
  void BuyDieselCans();
  void BuyBrakeFluid();
  void BuyRedSpray();
  void BuyGreenSpray();
  void BuyBlueSpray();
  void AcceptPayment();
  void DismissPayment();

  static void reflect(Reflector<ShopStore>& r);

 private:
  struct Pair {
    SceneObject* shelf;
    SceneObject* bought;
  };

  void reportShortLists();

  void buySingle(SceneObject* shelfItem, SceneObject* boughtItem, int slot);
  void buyCounted(int& counter, int slot, const std::vector<SceneObject*>& shelfItems,
                  const std::vector<SceneObject*>& boughtItems);
  bool canSell(SceneObject* shelfItem, SceneObject* boughtItem, int slot) const;
  void takeOffShelf(SceneObject* shelfItem, int slot);

  bool balanceCovers() const;
  void charge();
  void handOverBasket();
  void rewindCounters();
  void putBasketBack();

  std::vector<Pair> pairsInTillOrder() const;
  static void appendPairs(std::vector<Pair>& pairs, const std::vector<SceneObject*>& shelfItems,
                          const std::vector<SceneObject*>& boughtItems);
  void showLabels();
  void beep();
};

}  // namespace glowplug
