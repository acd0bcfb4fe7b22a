// The telephone dispatcher. It schedules the incoming calls (passenger orders while the taxi lamp
// is on, plus three one-off callers), rings them on the caller display and, when the player
// answers, plays the caller's recorded speech with its subtitle. An answered passenger order
// brings out that passenger's pick-up set.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class DayCycle;
class Material;
class SubtitlesSystem;
class TextLabel;

class PhoneProcessingUnit : public Component {
  GLOWPLUG_COMPONENT(PhoneProcessingUnit)

 public:
  bool TakeCall = false;          // a call is playing: from answering until it ends
  bool DevCall = false;           // the developer is ringing
  bool SpookyCall = false;        // the unknown caller is ringing
  bool CommCall = false;          // the bank is ringing
  bool DevCallWait = false;       // the developer's call is scheduled and has not rung
  bool SpookyCallWait = false;    // the unknown caller's call is scheduled and has not rung
  bool CommCallWait = false;      // the bank's call is scheduled and has not rung
  bool TaxiMode = false;          // the taxi lamp is on, as of this frame
  bool ProtectedMode = false;     // a passenger call is scheduled for the current order
  bool ThePassengerCall = false;  // a passenger is ringing
  int TaxiCalls = 0;              // the current order: which passenger, 0 to 7
  float CallingTime = 30;         // seconds a call rings before it is dropped
  // Seconds from start to the developer's call, and the delay for every one-off call still
  // waiting when the player answers any call.
  float FirstCallWaitTime = 40;
  float SpookyCallWaitTime = 13;      // from SpookyCAllOut to the ring
  float CommercialCallWaitTime = 66;  // from BankCommercialCallOut to the ring
  float PassengerCallMinWaitTime = 25;
  float PassengerCallAverageWaitTime = 120;    // longest wait in the day window
  float PassengerCallRushHourWaitTime = 60;    // longest wait in the rush hours
  float PassengerCallNightHourWaitTime = 600;  // longest wait at night
  Material* ScreenMaterial = nullptr;        // the caller display, lit while a call rings or plays
  TextLabel* ScreenTXT = nullptr;            // the caller's name on the display
  SceneObject* PhoneSpeaker = nullptr;       // active exactly while a call rings or plays
  SceneObject* TaxiLamp = nullptr;           // passenger calls come only while it is active
  std::vector<SceneObject*> TaxiPassengers;  // one pick-up set per order; the first 8 are served
  AudioClip* PhoneBeep = nullptr;            // answering and hanging up
  AudioClip* RingTone1 = nullptr;            // the bank and the passengers
  AudioClip* RingTone2 = nullptr;            // the unknown caller
  AudioClip* RingTone3 = nullptr;            // the developer
  AudioClip* DevSpeach = nullptr;
  AudioClip* SpookySpeach = nullptr;
  AudioClip* CommercialSpeach = nullptr;
  std::vector<AudioClip*> TaxiCallOuts;  // the passengers' orders, indexed like TaxiPassengers
  AudioSource* SpeakerSource = nullptr;  // the source on PhoneSpeaker
  SubtitlesSystem* TheSubtitlesSystem = nullptr;
  DayCycle* TheDayCycleScript = nullptr;  // its RealTime picks the passenger-call window

  void onStart() override;
  void onFrame() override;

  void TakeTheCall();
  void BankCommercialCallOut();
  void SpookyCAllOut();
  void TheNewPassengerCallOut();
  // Rings, run by the dispatcher's own delayed calls.
  void DeveloperCall();
  void SpookiestCall();
  void CommercialCall();
  void PassengerCalls();
  void StopTheCAll();

  // The orders that have a recorded call and a subtitle.
  static constexpr int kServedOrders = 8;

  static void reflect(Reflector<PhoneProcessingUnit>& r);

 private:
  void reportMissingCallOuts();
  void drawOrder();
  bool schedulePassengerCalls(float t);
  void ring(const char* callerName, AudioClip* ringTone);
  void playOnSpeaker(AudioClip* clip);
  void answerOneOffCalls();
  bool answerPassengerCall();  // true when it started a ride
  void rescheduleWaitingCalls();
  void setDisplay(bool lit, const char* text);
  void beep();

  // The player has hung up and the call's end is still to come: a press now has nothing to
  // answer and ends the call at once instead.
  bool hangUpPending_ = false;
};

}  // namespace glowplug
