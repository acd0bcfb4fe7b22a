// The electronics shop's till. Taking a television, radio, taxi lamp or tachometer off the
// display calls its buy operation, which hides it and adds its price to the basket; at the till
// the player pays (the balance is charged and the bought twins appear) or cancels (the basket
// goes back on display). A cassette player left lying on the counter is bought from the player
// at the next payment that goes through.
//
// As at the supplies shop, the basket is nothing but visibility: a hidden display item whose
// twin is hidden is in the basket, one whose twin is shown has been paid for. The taxi lamp and
// the tachometer are sold once only: once paid, they never go back on display.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class RewardedAds;
class TextLabel;

class ElectronicsShopRegister : public Component {
  GLOWPLUG_COMPONENT(ElectronicsShopRegister)

 public:
  bool isTachometer = false;         // a tachometer has been paid for; never cleared
  bool isTaxiLamp = false;           // a taxi lamp has been paid for; never cleared
  int StorePayment = 0;              // the basket total, money units
  SceneObject* Cassetnik = nullptr;  // the player's cassette player lying on the counter, or none
  // Prices by slot, money units: 0 television, 1 radio, 2 taxi lamp, 3 tachometer, 4 what the
  // shop pays for the player's cassette player.
  std::vector<int> PriceListOfShop;
  std::string NameOfCassettePlayer = "CassettePlayerB";  // object name of the cassette player
  SceneObject* Telly_Mesh = nullptr;                     // the television on display
  SceneObject* Kilohertz_Mesh = nullptr;                 // the radio on display
  SceneObject* TaxiLantern_Mesh = nullptr;               // the taxi lamp on display
  SceneObject* Tachometer_Mesh = nullptr;                // the tachometer on display
  SceneObject* Telly = nullptr;                          // the bought television, a usable object
  SceneObject* Kilohertz = nullptr;                      // the bought radio
  SceneObject* TaxiLantern = nullptr;                    // the bought taxi lamp
  SceneObject* Tachometer = nullptr;                     // the bought tachometer
  RewardedAds* RewardedAds_Script = nullptr;             // holds the balance CurrentBalance
  TextLabel* TotalNum = nullptr;                         // shows the basket total
  TextLabel* Balance = nullptr;           // shows the balance; turns red on a refusal
  AudioClip* BeepSound = nullptr;         // the till's beep
  AudioSource* RegisterSource = nullptr;  // plays the beep as a one-shot

  // The balance label's colour after a payment the balance did not cover, until the next buy,
  // payment or cancel: the beep alone sounds the same as for a sale.
  static constexpr Color kRefusedInk{0.9f, 0.1f, 0.1f, 1};

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void BuyTheTelly();
  void BuyTheRadio();
  void BuyTheTaxiLamp();
  void BuyTheTachometer();
  void AcceptPayments();
  void DismissPayments();

  // Whether the last payment was refused and nothing has been done at the till since.
  bool refused() const { return refused_; }

  static void reflect(Reflector<ElectronicsShopRegister>& r);

 private:
  void reportShortPriceList();

  void buy(SceneObject* displayed, SceneObject* twin, int slot);
  bool hasPrice(int slot) const;
  int price(int slot) const;

  void noticeCassettePlayer(const Collider& other);
  bool balanceCovers() const;
  void charge();
  void handOverBasket();
  void buyCassettePlayer();
  void putBasketBack();

  void showLabels();
  void beep();

  bool refused_ = false;
  Color balanceInk_;  // the balance label's own colour, as the scene gave it
};

}  // namespace glowplug
