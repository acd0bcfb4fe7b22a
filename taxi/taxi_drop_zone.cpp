#include "taxi/taxi_drop_zone.h"

#include <string>
#include <utility>

#include "car/marcedes_powertrain.h"
#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "economy/interstitial_ads.h"
#include "economy/money.h"
#include "economy/rewarded_ads.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/taxi_take_zone.h"
#include "taxi/time_windows.h"
#include "world/day_cycle.h"

namespace glowplug {

void TaxiDropZone::reflect(Reflector<TaxiDropZone>& r) {
  using Z = TaxiDropZone;
  r.field("TheBadPassenger", &Z::TheBadPassenger)
      .field("CurrentEarnings", &Z::CurrentEarnings)
      .field("TimeToEnd", &Z::TimeToEnd)
      .field("MinEarningsAmount", &Z::MinEarningsAmount)
      .field("AverageEarningsAmount", &Z::AverageEarningsAmount)
      .field("RushHourEarningsAmount", &Z::RushHourEarningsAmount)
      .field("MaxEarningsAmount", &Z::MaxEarningsAmount)
      .field("CompletingTime", &Z::CompletingTime)
      .field("TimeToCloseTheDoor", &Z::TimeToCloseTheDoor)
      .field("TimeToDestroyIts", &Z::TimeToDestroyIts)
      .field("DropOff", &Z::DropOff)
      .required("that part of the drop-off is skipped")
      .field("Passenger1", &Z::Passenger1)
      .field("Passenger2", &Z::Passenger2)
      .field("Passenger3", &Z::Passenger3)
      .field("ScreenTxt", &Z::ScreenTxt)
      .field("TheEarningsAmount", &Z::TheEarningsAmount)
      .required("that part of the drop-off is skipped")
      .field("OpenTheDoorClip", &Z::OpenTheDoorClip)
      .field("CloseTheDoorClip", &Z::CloseTheDoorClip)
      .field("MainAudioSource", &Z::MainAudioSource)
      .required("that part of the drop-off is skipped")
      .field("TheMarcedesPowertrain", &Z::TheMarcedesPowertrain)
      .required("that part of the drop-off is skipped")
      .field("ThePhoneProcessingUnit", &Z::ThePhoneProcessingUnit)
      .required("that part of the drop-off is skipped")
      .field("TheDayCycle", &Z::TheDayCycle)
      .required("that part of the drop-off is skipped")
      .field("TheInterstitialAds", &Z::TheInterstitialAds)
      .required("that part of the drop-off is skipped")
      .field("TheCharacterValues", &Z::TheCharacterValues)
      .required("that part of the drop-off is skipped");
  r.op<&Z::ClosingTheDoor>("ClosingTheDoor").op<&Z::DestroyCheckOut>("DestroyCheckOut");
}

void TaxiDropZone::onStart() {
  if (!(CompletingTime > 0)) {
    engine().log(object().path() +
                 "#TaxiDropZone: CompletingTime must be above 0; the passenger gets out at the "
                 "first standing step");
  }
}

void TaxiDropZone::onTriggerStay(Collider& other) {
  if (!isCarBody(other) || !TheMarcedesPowertrain) return;
  if (!taxiStandsAtIdle(*TheMarcedesPowertrain)) return;
  advanceAlighting();
}

// A zero or negative CompletingTime would never reach 1 by division; it completes at once.
void TaxiDropZone::advanceAlighting() {
  const float step = engine().time().dt();
  TimeToEnd = CompletingTime > 0 ? TimeToEnd + step / CompletingTime : 1.0f;
  if (TimeToEnd >= 1.0f) alight();
}

// The marker may be this zone's own object: hiding it ends the trigger hooks, while the delayed
// calls still run and carry the ride on to the next order.
void TaxiDropZone::alight() {
  TimeToEnd = 0;
  if (TheInterstitialAds) TheInterstitialAds->ShowAds();
  emptyBackSeat();
  playOneShot(MainAudioSource, OpenTheDoorClip);
  scheduleAfterAlighting();
  chargeFare();
}

void TaxiDropZone::emptyBackSeat() {
  setActive(DropOff, false);
  setActive(ScreenTxt, true);
  setActive(Passenger1, false);
  setActive(Passenger2, false);
  setActive(Passenger3, false);
}

void TaxiDropZone::scheduleAfterAlighting() {
  schedule<&TaxiDropZone::ClosingTheDoor>(TimeToCloseTheDoor);
  schedule<&TaxiDropZone::DestroyCheckOut>(TimeToDestroyIts);
}

// The three windows are tested one after the other, each on its own: where the day and the rush
// hour overlap two fares are paid. In the gaps between the windows nobody pays, and the message
// says so rather than repeating the last ride's fare.
void TaxiDropZone::chargeFare() {
  const float t = TheDayCycle ? TheDayCycle->RealTime : 0.0f;
  bool charged = false;
  if (time_windows::day(t)) {
    pay(drawRange(*this, MinEarningsAmount, AverageEarningsAmount));
    charged = true;
  }
  if (time_windows::rushHour(t)) {
    pay(drawRange(*this, MinEarningsAmount, RushHourEarningsAmount));
    charged = true;
  }
  if (time_windows::night(t)) {
    chargeNightFare();
    charged = true;
  }
  if (!charged) showMessage("You have earned:0");
}

// Half the night passengers refuse; those who pay, pay the dearer night fare.
void TaxiDropZone::chargeNightFare() {
  TheBadPassenger = drawValue(*this) >= 0.5f;
  if (TheBadPassenger) {
    showMessage("The passenger didn't pay for the trip");
    return;
  }
  pay(drawRange(*this, AverageEarningsAmount, MaxEarningsAmount));
}

void TaxiDropZone::pay(int fare) {
  CurrentEarnings = fare;
  if (TheCharacterValues) {
    TheCharacterValues->CurrentBalance = addMoney(TheCharacterValues->CurrentBalance, fare);
  }
  showMessage("You have earned:" + std::to_string(fare));
}

void TaxiDropZone::showMessage(const std::string& text) {
  if (TheEarningsAmount) TheEarningsAmount->setText(text);
}

void TaxiDropZone::ClosingTheDoor() {
  playOneShot(MainAudioSource, CloseTheDoorClip);
}

void TaxiDropZone::DestroyCheckOut() {
  setActive(ScreenTxt, false);
  if (ThePhoneProcessingUnit) ThePhoneProcessingUnit->TheNewPassengerCallOut();
}

}  // namespace glowplug
