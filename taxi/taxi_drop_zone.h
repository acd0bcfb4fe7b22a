// The drop-off zone of one passenger: a trigger volume where the taxi must stand at idle until
// the passenger has got out. Alighting hides the zone's marker, empties the back seat, asks for
// a full-screen advertisement and pays the fare of the hour into the balance; a few seconds
// later the fare message goes and the telephone is told to prepare the next order.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class DayCycle;
class InterstitialAds;
class MarcedesPowertrain;
class PhoneProcessingUnit;
class RewardedAds;
class TextLabel;

class TaxiDropZone : public Component {
  GLOWPLUG_COMPONENT(TaxiDropZone)

 public:
  bool TheBadPassenger = false;  // the last night passenger refused to pay; nothing reads it
  int CurrentEarnings = 0;       // the last fare paid
  // Alighting progress, 0 to 1. Kept when the taxi moves or leaves, so stops add up.
  float TimeToEnd = 0;
  int MinEarningsAmount = 0;          // lowest day and rush-hour fare
  int AverageEarningsAmount = 0;      // day fares stay below it; night fares start at it
  int RushHourEarningsAmount = 0;     // rush-hour fares stay below it
  int MaxEarningsAmount = 0;          // night fares stay below it
  float CompletingTime = 0;           // seconds of standing needed to get out; above 0
  float TimeToCloseTheDoor = 0;       // seconds from the door opening to it closing
  float TimeToDestroyIts = 0;         // seconds the fare message shows before the next order
  SceneObject* DropOff = nullptr;     // the zone's marker, hidden on alighting
  SceneObject* Passenger1 = nullptr;  // the passenger figures that may sit in the taxi
  SceneObject* Passenger2 = nullptr;
  SceneObject* Passenger3 = nullptr;
  SceneObject* ScreenTxt = nullptr;        // the panel that holds the fare message
  TextLabel* TheEarningsAmount = nullptr;  // the fare message
  AudioClip* OpenTheDoorClip = nullptr;
  AudioClip* CloseTheDoorClip = nullptr;
  AudioSource* MainAudioSource = nullptr;
  MarcedesPowertrain* TheMarcedesPowertrain = nullptr;
  PhoneProcessingUnit* ThePhoneProcessingUnit = nullptr;
  DayCycle* TheDayCycle = nullptr;  // its RealTime picks the fare
  InterstitialAds* TheInterstitialAds = nullptr;
  RewardedAds* TheCharacterValues = nullptr;  // holds the balance

  void onStart() override;
  void onTriggerStay(Collider& other) override;

  // Run only as this zone's own delayed calls after alighting.
  void ClosingTheDoor();
  void DestroyCheckOut();

  static void reflect(Reflector<TaxiDropZone>& r);

 private:
  void advanceAlighting();
  void alight();
  void emptyBackSeat();
  void scheduleAfterAlighting();
  void chargeFare();
  void chargeNightFare();
  void pay(int fare);
  void showMessage(const std::string& text);
};

}  // namespace glowplug
