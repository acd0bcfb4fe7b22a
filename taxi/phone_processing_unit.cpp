#include "taxi/phone_processing_unit.h"

#include <string>
#include <utility>

#include "core/lamp_glow.h"
#include "core/random_draws.h"
#include "core/restart.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "taxi/subtitles_system.h"
#include "taxi/time_windows.h"
#include "world/day_cycle.h"

namespace glowplug {

namespace {

// Plain functions rather than member-function pointers: GCC's sanitizer instrumentation of calls
// through member-function pointers reports a null `this` that is not there.
using SubtitleLine = void (*)(SubtitlesSystem&);

// The subtitle of each served passenger order, by order number.
constexpr SubtitleLine kOrderLines[PhoneProcessingUnit::kServedOrders] = {
    [](SubtitlesSystem& s) { s.ThePhonePassenger1(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger2(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger3(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger4(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger5(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger6(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger7(); },
    [](SubtitlesSystem& s) { s.ThePhonePassenger8(); },
};

double lengthOf(const AudioClip* clip) {
  return clip ? clip->length() : 0.0;
}

}  // namespace

void PhoneProcessingUnit::reflect(Reflector<PhoneProcessingUnit>& r) {
  using P = PhoneProcessingUnit;
  r.field("TakeCall", &P::TakeCall)
      .field("DevCall", &P::DevCall)
      .field("SpookyCall", &P::SpookyCall)
      .field("CommCall", &P::CommCall)
      .field("DevCallWait", &P::DevCallWait)
      .field("SpookyCallWait", &P::SpookyCallWait)
      .field("CommCallWait", &P::CommCallWait)
      .field("TaxiMode", &P::TaxiMode)
      .field("ProtectedMode", &P::ProtectedMode)
      .field("ThePassengerCall", &P::ThePassengerCall)
      .field("TaxiCalls", &P::TaxiCalls)
      .field("CallingTime", &P::CallingTime)
      .field("FirstCallWaitTime", &P::FirstCallWaitTime)
      .field("SpookyCallWaitTime", &P::SpookyCallWaitTime)
      .field("CommercialCallWaitTime", &P::CommercialCallWaitTime)
      .field("PassengerCallMinWaitTime", &P::PassengerCallMinWaitTime)
      .field("PassengerCallAverageWaitTime", &P::PassengerCallAverageWaitTime)
      .field("PassengerCallRushHourWaitTime", &P::PassengerCallRushHourWaitTime)
      .field("PassengerCallNightHourWaitTime", &P::PassengerCallNightHourWaitTime)
      .field("ScreenMaterial", &P::ScreenMaterial)
      .field("ScreenTXT", &P::ScreenTXT)
      .required("that part of the telephone is skipped")
      .field("PhoneSpeaker", &P::PhoneSpeaker)
      .required("that part of the telephone is skipped")
      .field("TaxiLamp", &P::TaxiLamp)
      .required("that part of the telephone is skipped")
      .field("TaxiPassengers", &P::TaxiPassengers)
      .field("PhoneBeep", &P::PhoneBeep)
      .field("RingTone1", &P::RingTone1)
      .field("RingTone2", &P::RingTone2)
      .field("RingTone3", &P::RingTone3)
      .field("DevSpeach", &P::DevSpeach)
      .field("SpookySpeach", &P::SpookySpeach)
      .field("CommercialSpeach", &P::CommercialSpeach)
      .field("TaxiCallOuts", &P::TaxiCallOuts)
      .field("SpeakerSource", &P::SpeakerSource)
      .required("that part of the telephone is skipped")
      .field("TheSubtitlesSystem", &P::TheSubtitlesSystem)
      .required("that part of the telephone is skipped")
      .field("TheDayCycleScript", &P::TheDayCycleScript)
      .required("that part of the telephone is skipped");
  r.hidden("hangUpPending", &P::hangUpPending_);
  r.op<&P::TakeTheCall>("TakeTheCall")
      .op<&P::BankCommercialCallOut>("BankCommercialCallOut")
      .op<&P::SpookyCAllOut>("SpookyCAllOut")
      .op<&P::TheNewPassengerCallOut>("TheNewPassengerCallOut")
      .op<&P::DeveloperCall>("DeveloperCall")
      .op<&P::SpookiestCall>("SpookiestCall")
      .op<&P::CommercialCall>("CommercialCall")
      .op<&P::PassengerCalls>("PassengerCalls")
      .op<&P::StopTheCAll>("StopTheCAll");
}

void PhoneProcessingUnit::onStart() {
  reportMissingCallOuts();
  DevCallWait = true;
  schedule<&PhoneProcessingUnit::DeveloperCall>(FirstCallWaitTime);
  drawOrder();
}

void PhoneProcessingUnit::reportMissingCallOuts() {
  if (TaxiCallOuts.size() < TaxiPassengers.size()) {
    engine().log(object().path() + "#PhoneProcessingUnit: TaxiCallOuts has " +
                 std::to_string(TaxiCallOuts.size()) + " clips for " +
                 std::to_string(TaxiPassengers.size()) +
                 " passengers; the orders without one play silence");
  }
}

void PhoneProcessingUnit::drawOrder() {
  TaxiCalls = drawRange(*this, 0, static_cast<int>(TaxiPassengers.size()));
}

// One passenger call per order. ProtectedMode is set only when a call was really scheduled: a
// frame that finds the clock in a gap between the windows tries again on the next frame instead
// of shutting the dispatcher down until a ride ends, which would never come.
void PhoneProcessingUnit::onFrame() {
  TaxiMode = TaxiLamp && TaxiLamp->activeInHierarchy();
  if (!TaxiMode || ProtectedMode) return;
  const float t = TheDayCycleScript ? TheDayCycleScript->RealTime : 0.0f;
  ProtectedMode = schedulePassengerCalls(t);
}

// The tests are independent, so where two windows overlap (18.55 to 18.6) two calls come.
bool PhoneProcessingUnit::schedulePassengerCalls(float t) {
  bool scheduled = false;
  auto scheduleWithin = [&](float longestWait) {
    schedule<&PhoneProcessingUnit::PassengerCalls>(
        drawRange(*this, PassengerCallMinWaitTime, longestWait));
    scheduled = true;
  };
  if (time_windows::day(t)) scheduleWithin(PassengerCallAverageWaitTime);
  if (time_windows::rushHour(t)) scheduleWithin(PassengerCallRushHourWaitTime);
  if (time_windows::night(t)) scheduleWithin(PassengerCallNightHourWaitTime);
  return scheduled;
}

// Answering drops every pending delayed call: the ringing call's timeout, the one-off calls and
// any passenger call still to come. Waiting one-off calls are given a fresh delay so they do not
// ring over the speech. A dropped passenger call frees the order for a new one, unless this very
// answer started a ride: that ride's end frees it, and two rides at once would be one too many.
// A press in the half second of a hang-up ends the call there and then: taken as an answer, it
// would drop the pending end and leave the phone in a call nobody is on.
void PhoneProcessingUnit::TakeTheCall() {
  if (!PhoneSpeaker || !PhoneSpeaker->activeInHierarchy()) return;
  if (hangUpPending_) {
    StopTheCAll();
    return;
  }
  const bool hangingUp = TakeCall;
  TakeCall = !TakeCall;
  if (hangingUp) {
    schedule<&PhoneProcessingUnit::StopTheCAll>(0.5);
    hangUpPending_ = true;
  } else {
    const bool droppedPassengerCall = isScheduled<&PhoneProcessingUnit::PassengerCalls>();
    cancelScheduled();
    answerOneOffCalls();
    const bool rideStarted = answerPassengerCall();
    if (droppedPassengerCall && !rideStarted) ProtectedMode = false;
    rescheduleWaitingCalls();
  }
  beep();
}

// Calls that rang over each other are all answered: the last speech set is the one heard and
// the subtitles system refuses every line after the first.
void PhoneProcessingUnit::answerOneOffCalls() {
  auto answer = [&](bool& ringing, AudioClip* speech, SubtitleLine line) {
    if (!ringing) return;
    ringing = false;
    playOnSpeaker(speech);
    schedule<&PhoneProcessingUnit::StopTheCAll>(lengthOf(speech));
    if (TheSubtitlesSystem) line(*TheSubtitlesSystem);
  };
  answer(DevCall, DevSpeach, [](SubtitlesSystem& s) { s.ThePhoneTalk1(); });
  answer(SpookyCall, SpookySpeach, [](SubtitlesSystem& s) { s.ThePhoneTalk3(); });
  answer(CommCall, CommercialSpeach, [](SubtitlesSystem& s) { s.ThePhoneTalk2(); });
}

// Orders past the eighth have no recording and no subtitle: the call stays on the display until
// the player hangs up.
bool PhoneProcessingUnit::answerPassengerCall() {
  if (!ThePassengerCall || TaxiCalls < 0 || TaxiCalls >= kServedOrders) return false;
  const auto order = static_cast<size_t>(TaxiCalls);
  ThePassengerCall = false;
  AudioClip* speech = order < TaxiCallOuts.size() ? TaxiCallOuts[order] : nullptr;
  playOnSpeaker(speech);
  if (order < TaxiPassengers.size() && TaxiPassengers[order]) {
    TaxiPassengers[order]->setActive(true);
  }
  schedule<&PhoneProcessingUnit::StopTheCAll>(lengthOf(speech));
  if (TheSubtitlesSystem) kOrderLines[order](*TheSubtitlesSystem);
  return true;
}

// Every waiting one-off call gets the same first-call delay, whatever its own wait was.
void PhoneProcessingUnit::rescheduleWaitingCalls() {
  if (DevCallWait) schedule<&PhoneProcessingUnit::DeveloperCall>(FirstCallWaitTime);
  if (SpookyCallWait) schedule<&PhoneProcessingUnit::SpookiestCall>(FirstCallWaitTime);
  if (CommCallWait) schedule<&PhoneProcessingUnit::CommercialCall>(FirstCallWaitTime);
}

void PhoneProcessingUnit::BankCommercialCallOut() {
  if (CommCallWait) return;
  CommCallWait = true;
  schedule<&PhoneProcessingUnit::CommercialCall>(CommercialCallWaitTime);
}

// No guard: every call-out brings one more ring.
void PhoneProcessingUnit::SpookyCAllOut() {
  SpookyCallWait = true;
  schedule<&PhoneProcessingUnit::SpookiestCall>(SpookyCallWaitTime);
}

void PhoneProcessingUnit::TheNewPassengerCallOut() {
  drawOrder();
  ProtectedMode = false;
}

void PhoneProcessingUnit::DeveloperCall() {
  DevCall = true;
  DevCallWait = false;
  ring("TOLBRIK", RingTone3);
}

void PhoneProcessingUnit::SpookiestCall() {
  SpookyCall = true;
  SpookyCallWait = false;
  ring("UNKNOWN", RingTone2);
}

void PhoneProcessingUnit::CommercialCall() {
  CommCall = true;
  CommCallWait = false;
  ring("BANK", RingTone1);
}

void PhoneProcessingUnit::PassengerCalls() {
  ThePassengerCall = true;
  ring("Passenger", RingTone1);
}

// A ring never checks what else rings or plays: the newest call takes the display and the
// speaker. One that comes while the last call is being hung up is a call of its own, which the
// next press answers.
void PhoneProcessingUnit::ring(const char* callerName, AudioClip* ringTone) {
  hangUpPending_ = false;
  setDisplay(true, callerName);
  playOnSpeaker(ringTone);
  schedule<&PhoneProcessingUnit::StopTheCAll>(CallingTime);
}

// Pending delayed calls are left alone: a one-off call whose waiting flag is cleared here still
// rings when its time comes. A passenger call that ends still ringing was missed, so its order
// is free again and the next frame schedules a new call.
void PhoneProcessingUnit::StopTheCAll() {
  if (ThePassengerCall) ProtectedMode = false;
  hangUpPending_ = false;
  ThePassengerCall = false;
  TakeCall = false;
  DevCall = false;
  SpookyCall = false;
  CommCall = false;
  DevCallWait = false;
  SpookyCallWait = false;
  CommCallWait = false;
  setDisplay(false, "");
  setActive(PhoneSpeaker, false);
  if (SpeakerSource) SpeakerSource->clip = nullptr;
}

// Restart by reactivation: the speaker object plays its clip from the start when switched on.
void PhoneProcessingUnit::playOnSpeaker(AudioClip* clip) {
  if (PhoneSpeaker && SpeakerSource) restartWithClip(*PhoneSpeaker, *SpeakerSource, clip);
}

void PhoneProcessingUnit::setDisplay(bool lit, const char* text) {
  setGlow(ScreenMaterial, lit);
  if (ScreenTXT) ScreenTXT->setText(text);
}

void PhoneProcessingUnit::beep() {
  playOneShot(SpeakerSource, PhoneBeep);
}

}  // namespace glowplug
