#include "taxi/ta68.h"

#include "core/restart.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

void TA68::reflect(Reflector<TA68>& r) {
  r.field("isPicked", &TA68::isPicked)
      .field("isStartToCall", &TA68::isStartToCall)
      .field("isInCall", &TA68::isInCall)
      .field("CallTimer", &TA68::CallTimer)
      .field("CallLength", &TA68::CallLength)
      .field("HandSet", &TA68::HandSet)
      .field("PickedHandSet", &TA68::PickedHandSet)
      .field("SpeakerObject", &TA68::SpeakerObject)
      .field("RingingBells", &TA68::RingingBells)
      .field("TelephoneSource", &TA68::TelephoneSource)
      .field("Speaker", &TA68::Speaker)
      .field("PickUpSound", &TA68::PickUpSound)
      .field("DialTone", &TA68::DialTone)
      .field("Conversation", &TA68::Conversation);
  r.op<&TA68::Call>("Call")
      .op<&TA68::StopCall>("StopCall")
      .op<&TA68::PickUpHandSet>("PickUpHandSet");
}

// The set calls once per scene; a scene that starts it as already called stays silent.
void TA68::onStart() {
  if (isStartToCall) return;
  isStartToCall = true;
  schedule<&TA68::Call>(CallTimer);
}

// The conversation plays in the earpiece whether or not anyone listens; the bells ring only
// while the handset lies on the set.
void TA68::Call() {
  isInCall = true;
  playInEarpiece(Conversation);
  if (isPicked) {
    schedule<&TA68::StopCall>(CallLength);
  } else {
    setActive(RingingBells, true);
  }
}

void TA68::PickUpHandSet() {
  isPicked = !isPicked;
  playOneShot(TelephoneSource, PickUpSound);
  if (isPicked) {
    setActive(HandSet, false);
    setActive(PickedHandSet, true);
    setActive(RingingBells, false);
    if (isInCall) schedule<&TA68::StopCall>(CallLength);
    return;
  }
  setActive(PickedHandSet, false);
  setActive(HandSet, true);
  if (isInCall) {
    playInEarpiece(DialTone);
    isInCall = false;
    cancelScheduled();
  }
}

// The caller has hung up: the line goes back to its dial tone until the handset is put down.
void TA68::StopCall() {
  playInEarpiece(DialTone);
}

void TA68::playInEarpiece(AudioClip* clip) {
  if (SpeakerObject && Speaker) restartWithClip(*SpeakerObject, *Speaker, clip);
}

}  // namespace glowplug
