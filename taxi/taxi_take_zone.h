// The pick-up zone of one passenger: a trigger volume on the road where the taxi must stand at
// idle until the passenger has boarded. Boarding hides the zone's marker, puts the passenger in
// the car, asks for a full-screen advertisement and, a few seconds later, brings out the
// passenger's drop-off zone.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class InterstitialAds;
class MarcedesPowertrain;
class SubtitlesSystem;

// What both zones ask of the body in the volume and of the taxi: a body tagged "Car" is in, and
// the taxi stands with its engine at idle. The taxi is read through the powertrain, not through
// the body in the volume.
bool isCarBody(const Collider& other);
bool taxiStandsAtIdle(const MarcedesPowertrain& taxi);

class TaxiTakeZone : public Component {
  GLOWPLUG_COMPONENT(TaxiTakeZone)

 public:
  // Boarding progress, 0 to 1. Kept when the taxi moves or leaves, so stops add up.
  float TimeToStart = 0;
  float SittingTime = 0;             // seconds of standing needed to board; above 0
  float TimeToCloseTheDoor = 0;      // seconds from the door opening to it closing
  float TimeToDestroyIts = 0;        // seconds from boarding to the drop-off zone appearing
  float TheSubtitleCount = 0;        // the passenger's subtitle, 1 to 8; anything else shows none
  SceneObject* TakeZone = nullptr;   // the zone's marker, hidden on boarding
  SceneObject* DropZone = nullptr;   // this passenger's drop-off zone
  SceneObject* Passenger = nullptr;  // the passenger figure in the taxi
  SceneObject* ScreenTxt = nullptr;  // message shown from boarding until the drop-off appears
  AudioClip* OpenTheDoorClip = nullptr;
  AudioClip* CloseTheDoorClip = nullptr;
  AudioClip* SpeechClip = nullptr;  // the passenger speaks when the drop-off zone appears
  AudioSource* MainAudioSource = nullptr;
  MarcedesPowertrain* TheMarcedesPowerTrain = nullptr;
  InterstitialAds* TheInterstitialAds = nullptr;
  SubtitlesSystem* TheSusbtitlesSystem = nullptr;

  void onStart() override;
  void onTriggerStay(Collider& other) override;

  // Run only as this zone's own delayed calls after boarding.
  void ClosingTheDoor();
  void DestroyCheckIn();

  static void reflect(Reflector<TaxiTakeZone>& r);

 private:
  void advanceBoarding();
  void board();
  void showPassengerInCar();
  void scheduleAfterBoarding();
  void showSubtitle();
};

}  // namespace glowplug
