#include "economy/shop_store.h"

#include <cstddef>
#include <string>

#include "core/scene_helpers.h"
#include "economy/rewarded_ads.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"

namespace glowplug {

namespace {

constexpr int kBarrelSlot = 0;
constexpr int kCoolantSlot = 1;
constexpr int kMotorOilSlot = 2;
constexpr int kDieselSlot = 3;
constexpr int kBrakeFluidSlot = 4;
constexpr int kPaintSlot = 5;  // the three colours cost the same
constexpr std::size_t kPriceSlots = 6;

SceneObject* entry(const std::vector<SceneObject*>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

// The highest index whose bought twin is out, -1 when none: items of a kind are taken in index
// order, so the paid ones are always the first few.
int lastPaidIndex(const std::vector<SceneObject*>& boughtItems) {
  int last = -1;
  for (std::size_t i = 0; i < boughtItems.size(); ++i) {
    if (isShown(boughtItems[i])) last = static_cast<int>(i);
  }
  return last;
}

}  // namespace

void ShopStore::reflect(Reflector<ShopStore>& r) {
  using S = ShopStore;
  r.field("StorePayment", &S::StorePayment)
      .field("CoolantAmount", &S::CoolantAmount)
      .field("OilAmount", &S::OilAmount)
      .field("DieselAmount", &S::DieselAmount)
      .field("BrakeFluidAmount", &S::BrakeFluidAmount)
      .field("PriceListOfShop", &S::PriceListOfShop)
      .field("Barrel_Mesh", &S::Barrel_Mesh)
      .required("that item is not sold")
      .field("Coolant_Meshes", &S::Coolant_Meshes)
      .field("MotorOil_Meshes", &S::MotorOil_Meshes)
      .field("DieselCan_Meshes", &S::DieselCan_Meshes)
      .field("BrakeFluid_Meshes", &S::BrakeFluid_Meshes)
      .field("RedPaint_Mesh", &S::RedPaint_Mesh)
      .required("that item is not sold")
      .field("GreenPaint_Mesh", &S::GreenPaint_Mesh)
      .required("that item is not sold")
      .field("BluePaint_Mesh", &S::BluePaint_Mesh)
      .required("that item is not sold")
      .field("Barrel", &S::Barrel)
      .required("that item is not sold")
      .field("CoolantCans", &S::CoolantCans)
      .field("MotorOilCans", &S::MotorOilCans)
      .field("DieselCans", &S::DieselCans)
      .field("BrakeFluidCans", &S::BrakeFluidCans)
      .field("RedPaint", &S::RedPaint)
      .required("that item is not sold")
      .field("GreenPaint", &S::GreenPaint)
      .required("that item is not sold")
      .field("BluePaint", &S::BluePaint)
      .required("that item is not sold")
      .field("RewardedAds_Script", &S::RewardedAds_Script)
      .required("no payment goes through")
      .field("TotalNum", &S::TotalNum)
      .required("the till works without it")
      .field("Balance", &S::Balance)
      .required("the till works without it")
      .field("BeepSound", &S::BeepSound)
      .required("the till works without it")
      .field("RegisterSource", &S::RegisterSource)
      .required("the till works without it");
  r.op<&S::BuyBarrel>("BuyBarrel")
      .op<&S::BuyCoolant>("BuyCoolant")
      .op<&S::BuyMotorOil>("BuyMotorOil")
      .op<&S::BuyDieselCans>("BuyDieselCans")
      .op<&S::BuyBrakeFluid>("BuyBrakeFluid")
      .op<&S::BuyRedSpray>("BuyRedSpray")
      .op<&S::BuyGreenSpray>("BuyGreenSpray")
      .op<&S::BuyBlueSpray>("BuyBlueSpray")
      .op<&S::AcceptPayment>("AcceptPayment")
      .op<&S::DismissPayment>("DismissPayment");
}

void ShopStore::onStart() {
  reportShortLists();
}

// A kind whose twins are fewer than its shelf items could take money for goods that never
// appear, so the items without a twin (or a price) are simply not sold; this says why.
void ShopStore::reportShortLists() {
  const std::string where = object().path() + "#ShopStore: ";
  if (PriceListOfShop.size() < kPriceSlots) {
    engine().log(where + "PriceListOfShop has " + std::to_string(PriceListOfShop.size()) +
                 " prices, 6 are needed; items without a price are not sold");
  }
  const struct {
    const char* shelfName;
    const std::vector<SceneObject*>& shelf;
    const char* boughtName;
    const std::vector<SceneObject*>& bought;
  } kinds[] = {{"Coolant_Meshes", Coolant_Meshes, "CoolantCans", CoolantCans},
               {"MotorOil_Meshes", MotorOil_Meshes, "MotorOilCans", MotorOilCans},
               {"DieselCan_Meshes", DieselCan_Meshes, "DieselCans", DieselCans},
               {"BrakeFluid_Meshes", BrakeFluid_Meshes, "BrakeFluidCans", BrakeFluidCans}};
  for (const auto& kind : kinds) {
    for (std::size_t i = 0; i < kind.shelf.size(); ++i) {
      if (kind.shelf[i] && entry(kind.bought, static_cast<int>(i))) continue;
      engine().log(where + kind.shelfName + " entry " + std::to_string(i) + " or " +
                   kind.boughtName + " entry " + std::to_string(i) +
                   " is not set; that item is not sold");
    }
  }
}

// ---- Buying off the shelf ----

void ShopStore::BuyBarrel() {
  buySingle(Barrel_Mesh, Barrel, kBarrelSlot);
}
void ShopStore::BuyRedSpray() {
  buySingle(RedPaint_Mesh, RedPaint, kPaintSlot);
}
void ShopStore::BuyGreenSpray() {
  buySingle(GreenPaint_Mesh, GreenPaint, kPaintSlot);
}
void ShopStore::BuyBlueSpray() {
  buySingle(BluePaint_Mesh, BluePaint, kPaintSlot);
}
void ShopStore::BuyCoolant() {
  buyCounted(CoolantAmount, kCoolantSlot, Coolant_Meshes, CoolantCans);
}
void ShopStore::BuyMotorOil() {
  buyCounted(OilAmount, kMotorOilSlot, MotorOil_Meshes, MotorOilCans);
}
void ShopStore::BuyDieselCans() {
  buyCounted(DieselAmount, kDieselSlot, DieselCan_Meshes, DieselCans);
}
void ShopStore::BuyBrakeFluid() {
  buyCounted(BrakeFluidAmount, kBrakeFluidSlot, BrakeFluid_Meshes, BrakeFluidCans);
}

// An item already off the shelf is not charged again: two presses of the take button within one
// frame reach the same borrowed wiring twice, before the ray has seen the item go.
void ShopStore::buySingle(SceneObject* shelfItem, SceneObject* boughtItem, int slot) {
  if (!canSell(shelfItem, boughtItem, slot)) return;
  takeOffShelf(shelfItem, slot);
}

// Cans of one kind leave the shelf in index order, whichever of them the player looked at.
void ShopStore::buyCounted(int& counter, int slot, const std::vector<SceneObject*>& shelfItems,
                           const std::vector<SceneObject*>& boughtItems) {
  const int next = counter + 1;
  if (!canSell(entry(shelfItems, next), entry(boughtItems, next), slot)) return;
  counter = next;
  takeOffShelf(shelfItems[static_cast<std::size_t>(next)], slot);
}

bool ShopStore::canSell(SceneObject* shelfItem, SceneObject* boughtItem, int slot) const {
  return isShown(shelfItem) && boughtItem &&
         static_cast<std::size_t>(slot) < PriceListOfShop.size();
}

void ShopStore::takeOffShelf(SceneObject* shelfItem, int slot) {
  StorePayment += PriceListOfShop[static_cast<std::size_t>(slot)];
  shelfItem->setActive(false);
  beep();
}

// ---- The register ----

// A basket the balance does not cover stays as it is; the beep sounds either way.
void ShopStore::AcceptPayment() {
  if (balanceCovers()) {
    charge();
    handOverBasket();
  }
  beep();
}

void ShopStore::DismissPayment() {
  StorePayment = 0;
  rewindCounters();
  putBasketBack();
  beep();
}

bool ShopStore::balanceCovers() const {
  return RewardedAds_Script && RewardedAds_Script->CurrentBalance >= StorePayment;
}

// The counters stay: the next can taken of a kind is the one after those already paid for.
void ShopStore::charge() {
  RewardedAds_Script->CurrentBalance -= StorePayment;
  StorePayment = 0;
}

// Every hidden shelf item's twin comes out; those paid earlier are out already and stay so.
void ShopStore::handOverBasket() {
  for (const Pair& pair : pairsInTillOrder()) {
    if (pair.shelf && !isShown(pair.shelf)) setActive(pair.bought, true);
  }
}

// Each counter goes back to the last can of its kind that has been paid for (-1 when none), not
// simply to -1: after an earlier purchase -1 would point the next buy at a can already sold,
// charging for it without taking anything off the shelf.
void ShopStore::rewindCounters() {
  CoolantAmount = lastPaidIndex(CoolantCans);
  OilAmount = lastPaidIndex(MotorOilCans);
  DieselAmount = lastPaidIndex(DieselCans);
  BrakeFluidAmount = lastPaidIndex(BrakeFluidCans);
}

void ShopStore::putBasketBack() {
  for (const Pair& pair : pairsInTillOrder()) {
    if (!isShown(pair.bought)) setActive(pair.shelf, true);
  }
}

// Barrel; coolant, motor oil, diesel, brake fluid by index; red, green, blue paint.
std::vector<ShopStore::Pair> ShopStore::pairsInTillOrder() const {
  std::vector<Pair> pairs{{Barrel_Mesh, Barrel}};
  appendPairs(pairs, Coolant_Meshes, CoolantCans);
  appendPairs(pairs, MotorOil_Meshes, MotorOilCans);
  appendPairs(pairs, DieselCan_Meshes, DieselCans);
  appendPairs(pairs, BrakeFluid_Meshes, BrakeFluidCans);
  pairs.push_back({RedPaint_Mesh, RedPaint});
  pairs.push_back({GreenPaint_Mesh, GreenPaint});
  pairs.push_back({BluePaint_Mesh, BluePaint});
  return pairs;
}

void ShopStore::appendPairs(std::vector<Pair>& pairs, const std::vector<SceneObject*>& shelfItems,
                            const std::vector<SceneObject*>& boughtItems) {
  for (std::size_t i = 0; i < shelfItems.size(); ++i) {
    pairs.push_back({shelfItems[i], entry(boughtItems, static_cast<int>(i))});
  }
}

// ---- Every frame ----

void ShopStore::onFrame() {
  showLabels();
}

void ShopStore::showLabels() {
  if (TotalNum) TotalNum->setText(std::to_string(StorePayment));
  if (Balance && RewardedAds_Script) {
    Balance->setText(std::to_string(RewardedAds_Script->CurrentBalance));
  }
}

void ShopStore::beep() {
  if (RegisterSource) RegisterSource->PlayOneShot(BeepSound);
}

}  // namespace glowplug
