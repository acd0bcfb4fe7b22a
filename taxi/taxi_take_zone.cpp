#include "taxi/taxi_take_zone.h"

#include <string>
#include <utility>

#include "car/marcedes_powertrain.h"
#include "core/scene_helpers.h"
#include "core/tags.h"
#include "economy/interstitial_ads.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"
#include "taxi/subtitles_system.h"

namespace glowplug {

namespace {

// Plain functions rather than member-function pointers: GCC's sanitizer instrumentation of calls
// through member-function pointers reports a null `this` that is not there.
using SubtitleLine = void (*)(SubtitlesSystem&);

// The passengers' lines in the taxi, by passenger number 1 to 8.
constexpr SubtitleLine kPassengerLines[] = {
    [](SubtitlesSystem& s) { s.ThePassenger1Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger2Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger3Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger4Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger5Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger6Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger7Speach(); },
    [](SubtitlesSystem& s) { s.ThePassenger8Speach(); },
};

float rpmOf(const WheelCollider* wheel) {
  return wheel ? wheel->rpm() : 0.0f;
}

}  // namespace

bool isCarBody(const Collider& other) {
  return other.object().tag() == tags::kCar;
}

// Left plus half of right, not the mean: the front-right wheel counts for half. Negative rpm of
// a taxi rolling back pass, so a taxi creeping backwards still counts as standing.
bool taxiStandsAtIdle(const MarcedesPowertrain& taxi) {
  const bool standing = rpmOf(taxi.WheelFL) + 0.5f * rpmOf(taxi.WheelFR) < 1.0f;
  const bool atIdle = taxi.CurrentRPM <= taxi.IdleRPM;
  return standing && atIdle;
}

void TaxiTakeZone::reflect(Reflector<TaxiTakeZone>& r) {
  using Z = TaxiTakeZone;
  r.field("TimeToStart", &Z::TimeToStart)
      .field("SittingTime", &Z::SittingTime)
      .field("TimeToCloseTheDoor", &Z::TimeToCloseTheDoor)
      .field("TimeToDestroyIts", &Z::TimeToDestroyIts)
      .field("TheSubtitleCount", &Z::TheSubtitleCount)
      .field("TakeZone", &Z::TakeZone)
      .required("that part of the pick-up is skipped")
      .field("DropZone", &Z::DropZone)
      .required("that part of the pick-up is skipped")
      .field("Passenger", &Z::Passenger)
      .field("ScreenTxt", &Z::ScreenTxt)
      .field("OpenTheDoorClip", &Z::OpenTheDoorClip)
      .field("CloseTheDoorClip", &Z::CloseTheDoorClip)
      .field("SpeechClip", &Z::SpeechClip)
      .field("MainAudioSource", &Z::MainAudioSource)
      .required("that part of the pick-up is skipped")
      .field("TheMarcedesPowerTrain", &Z::TheMarcedesPowerTrain)
      .required("that part of the pick-up is skipped")
      .field("TheInterstitialAds", &Z::TheInterstitialAds)
      .required("that part of the pick-up is skipped")
      .field("TheSusbtitlesSystem", &Z::TheSusbtitlesSystem)
      .required("that part of the pick-up is skipped");
  r.op<&Z::ClosingTheDoor>("ClosingTheDoor").op<&Z::DestroyCheckIn>("DestroyCheckIn");
}

void TaxiTakeZone::onStart() {
  if (!(SittingTime > 0)) {
    engine().log(object().path() +
                 "#TaxiTakeZone: SittingTime must be above 0; the passenger boards at the first "
                 "standing step");
  }
}

void TaxiTakeZone::onTriggerStay(Collider& other) {
  if (!isCarBody(other) || !TheMarcedesPowerTrain) return;
  if (!taxiStandsAtIdle(*TheMarcedesPowerTrain)) return;
  advanceBoarding();
}

// A zero or negative SittingTime would never reach 1 by division; it boards at once instead.
void TaxiTakeZone::advanceBoarding() {
  const float step = engine().time().dt();
  TimeToStart = SittingTime > 0 ? TimeToStart + step / SittingTime : 1.0f;
  if (TimeToStart >= 1.0f) board();
}

// The order matters: the marker may be this zone's own object, and hiding it ends the trigger
// hooks but not the delayed calls that carry the ride on.
void TaxiTakeZone::board() {
  TimeToStart = 0;
  if (TheInterstitialAds) TheInterstitialAds->ShowAds();
  showPassengerInCar();
  playOneShot(MainAudioSource, OpenTheDoorClip);
  scheduleAfterBoarding();
  showSubtitle();
}

void TaxiTakeZone::showPassengerInCar() {
  setActive(TakeZone, false);
  setActive(ScreenTxt, true);
  setActive(Passenger, true);
}

void TaxiTakeZone::scheduleAfterBoarding() {
  schedule<&TaxiTakeZone::ClosingTheDoor>(TimeToCloseTheDoor);
  schedule<&TaxiTakeZone::DestroyCheckIn>(TimeToDestroyIts);
}

// Compared exactly: a scene value of 2.5 or 9 is no passenger's line.
void TaxiTakeZone::showSubtitle() {
  if (!TheSusbtitlesSystem) return;
  for (int n = 1; n <= 8; ++n) {
    if (TheSubtitleCount == static_cast<float>(n)) kPassengerLines[n - 1](*TheSusbtitlesSystem);
  }
}

void TaxiTakeZone::ClosingTheDoor() {
  playOneShot(MainAudioSource, CloseTheDoorClip);
}

void TaxiTakeZone::DestroyCheckIn() {
  setActive(ScreenTxt, false);
  setActive(DropZone, true);
  playOneShot(MainAudioSource, SpeechClip);
}

}  // namespace glowplug
