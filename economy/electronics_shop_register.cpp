#include "economy/electronics_shop_register.h"

#include <cstddef>
#include <string>

#include "core/carried.h"
#include "core/scene_helpers.h"
#include "economy/money.h"
#include "economy/rewarded_ads.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"

namespace glowplug {

namespace {

constexpr int kTellySlot = 0;
constexpr int kRadioSlot = 1;
constexpr int kTaxiLampSlot = 2;
constexpr int kTachometerSlot = 3;
constexpr int kCassettePlayerSlot = 4;  // paid to the player
constexpr std::size_t kPriceSlots = 5;

}  // namespace

void ElectronicsShopRegister::reflect(Reflector<ElectronicsShopRegister>& r) {
  using S = ElectronicsShopRegister;
  r.field("isTachometer", &S::isTachometer)
      .field("isTaxiLamp", &S::isTaxiLamp)
      .field("StorePayment", &S::StorePayment)
      .field("Cassetnik", &S::Cassetnik)
      .field("PriceListOfShop", &S::PriceListOfShop)
      .field("NameOfCassettePlayer", &S::NameOfCassettePlayer)
      .field("Telly_Mesh", &S::Telly_Mesh)
      .required("that item is not sold")
      .field("Kilohertz_Mesh", &S::Kilohertz_Mesh)
      .required("that item is not sold")
      .field("TaxiLantern_Mesh", &S::TaxiLantern_Mesh)
      .required("that item is not sold")
      .field("Tachometer_Mesh", &S::Tachometer_Mesh)
      .required("that item is not sold")
      .field("Telly", &S::Telly)
      .required("that item is not sold")
      .field("Kilohertz", &S::Kilohertz)
      .required("that item is not sold")
      .field("TaxiLantern", &S::TaxiLantern)
      .required("that item is not sold")
      .field("Tachometer", &S::Tachometer)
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
  r.op<&S::BuyTheTelly>("BuyTheTelly")
      .op<&S::BuyTheRadio>("BuyTheRadio")
      .op<&S::BuyTheTaxiLamp>("BuyTheTaxiLamp")
      .op<&S::BuyTheTachometer>("BuyTheTachometer")
      .op<&S::AcceptPayments>("AcceptPayments")
      .op<&S::DismissPayments>("DismissPayments");
}

void ElectronicsShopRegister::onStart() {
  if (Balance) balanceInk_ = Balance->color;
  reportShortPriceList();
}

void ElectronicsShopRegister::reportShortPriceList() {
  if (PriceListOfShop.size() >= kPriceSlots) return;
  engine().log(object().path() + "#ElectronicsShopRegister: PriceListOfShop has " +
               std::to_string(PriceListOfShop.size()) +
               " prices, 5 are needed; items without a price are not sold, and without the "
               "fifth the cassette player is not bought");
}

// ---- Buying off the display ----

void ElectronicsShopRegister::BuyTheTelly() {
  buy(Telly_Mesh, Telly, kTellySlot);
}
void ElectronicsShopRegister::BuyTheRadio() {
  buy(Kilohertz_Mesh, Kilohertz, kRadioSlot);
}
void ElectronicsShopRegister::BuyTheTaxiLamp() {
  buy(TaxiLantern_Mesh, TaxiLantern, kTaxiLampSlot);
}
void ElectronicsShopRegister::BuyTheTachometer() {
  buy(Tachometer_Mesh, Tachometer, kTachometerSlot);
}

// An item already off the display is not charged again: two presses of the take button within
// one frame reach the same borrowed wiring twice, before the ray has seen the item go. That
// also keeps a taxi lamp or tachometer, once sold, from being charged for ever again.
void ElectronicsShopRegister::buy(SceneObject* displayed, SceneObject* twin, int slot) {
  refused_ = false;
  if (!isShown(displayed) || !twin || !hasPrice(slot)) return;
  StorePayment = addMoney(StorePayment, price(slot));
  displayed->setActive(false);
  beep();
}

bool ElectronicsShopRegister::hasPrice(int slot) const {
  return static_cast<std::size_t>(slot) < PriceListOfShop.size();
}

int ElectronicsShopRegister::price(int slot) const {
  return PriceListOfShop[static_cast<std::size_t>(slot)];
}

// ---- The cassette player on the counter ----

void ElectronicsShopRegister::onTriggerEnter(Collider& other) {
  noticeCassettePlayer(other);
}

// Looked at again every step, not only on entering: a cassette player carried over the counter
// and let go there is lying on it from then on, and one picked up again from the counter is in
// the player's hands, not for sale.
void ElectronicsShopRegister::onTriggerStay(Collider& other) {
  noticeCassettePlayer(other);
}

void ElectronicsShopRegister::onTriggerExit(Collider& other) {
  if (other.object().name() == NameOfCassettePlayer) Cassetnik = nullptr;
}

void ElectronicsShopRegister::noticeCassettePlayer(const Collider& other) {
  SceneObject& object = other.object();
  if (object.name() != NameOfCassettePlayer) return;
  if (!isCarried(object)) {
    Cassetnik = &object;
  } else if (Cassetnik == &object) {
    Cassetnik = nullptr;
  }
}

// ---- The till ----

// A basket the balance does not cover stays as it is and no cassette player is bought; the beep
// sounds either way, and the balance label shows the refusal.
void ElectronicsShopRegister::AcceptPayments() {
  refused_ = !balanceCovers();
  if (!refused_) {
    charge();
    handOverBasket();
    buyCassettePlayer();
  }
  beep();
}

void ElectronicsShopRegister::DismissPayments() {
  refused_ = false;
  StorePayment = 0;
  putBasketBack();
  beep();
}

bool ElectronicsShopRegister::balanceCovers() const {
  return RewardedAds_Script && RewardedAds_Script->CurrentBalance >= StorePayment;
}

void ElectronicsShopRegister::charge() {
  RewardedAds_Script->CurrentBalance = takeMoney(RewardedAds_Script->CurrentBalance, StorePayment);
  StorePayment = 0;
}

// Every hidden display item's twin comes out (again, for a television or radio paid earlier);
// the taxi lamp and the tachometer come out with their first payment only.
void ElectronicsShopRegister::handOverBasket() {
  if (Telly_Mesh && !Telly_Mesh->activeSelf()) setActive(Telly, true);
  if (Kilohertz_Mesh && !Kilohertz_Mesh->activeSelf()) setActive(Kilohertz, true);
  if (TaxiLantern_Mesh && !TaxiLantern_Mesh->activeSelf() && !isTaxiLamp && TaxiLantern) {
    TaxiLantern->setActive(true);
    isTaxiLamp = true;
  }
  if (Tachometer_Mesh && !Tachometer_Mesh->activeSelf() && !isTachometer && Tachometer) {
    Tachometer->setActive(true);
    isTachometer = true;
  }
}

// A cassette player picked up since the last step is in the player's hands, not on the counter.
void ElectronicsShopRegister::buyCassettePlayer() {
  if (!Cassetnik || isCarried(*Cassetnik) || !hasPrice(kCassettePlayerSlot)) return;
  Cassetnik->setActive(false);
  Cassetnik = nullptr;
  RewardedAds_Script->CurrentBalance =
      addMoney(RewardedAds_Script->CurrentBalance, price(kCassettePlayerSlot));
}

// A television or radio whose twin is gone goes back on display; a taxi lamp or tachometer
// once sold never does.
void ElectronicsShopRegister::putBasketBack() {
  if (!isShown(Telly)) setActive(Telly_Mesh, true);
  if (!isShown(Kilohertz)) setActive(Kilohertz_Mesh, true);
  if (!isShown(TaxiLantern) && !isTaxiLamp) setActive(TaxiLantern_Mesh, true);
  if (!isShown(Tachometer) && !isTachometer) setActive(Tachometer_Mesh, true);
}

// ---- Every frame ----

void ElectronicsShopRegister::onFrame() {
  showLabels();
}

void ElectronicsShopRegister::showLabels() {
  if (TotalNum) TotalNum->setText(std::to_string(StorePayment));
  if (Balance && RewardedAds_Script) {
    Balance->setText(std::to_string(RewardedAds_Script->CurrentBalance));
  }
  if (Balance) Balance->color = refused_ ? kRefusedInk : balanceInk_;
}

void ElectronicsShopRegister::beep() {
  if (RegisterSource) RegisterSource->PlayOneShot(BeepSound);
}

}  // namespace glowplug
