/*
 * A press flips the lid's direction and enables the component, each physics step then turns the
 * lid, and the delayed Stop ends the swing and lets presses through again. A close also latches
 * the lid at once, so the next press does nothing until Locked has run.
 */
#include "car/trunk_lid.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void TrunkLid::reflect(Reflector<TrunkLid>& r) {
  r.field("Protected", &TrunkLid::Protected)
      .field("OpenClose", &TrunkLid::OpenClose)
      .field("isLocked", &TrunkLid::isLocked)
      .field("OutDelayTime", &TrunkLid::OutDelayTime)
      .field("TrunkLidVector", &TrunkLid::TrunkLidVector)
      .field("trunkLidAudioSource", &TrunkLid::trunkLidAudioSource)
      .required("the boot lid is silent")
      .field("LidOpen", &TrunkLid::LidOpen)
      .field("LidClose", &TrunkLid::LidClose)
      .field("LidLock", &TrunkLid::LidLock);
  r.op<&TrunkLid::OpenCloseTrunkLid>("OpenCloseTrunkLid")
      .op<&TrunkLid::Locked>("Locked")
      .op<&TrunkLid::Stop>("Stop")
      .op<&TrunkLid::CloseSound>("CloseSound");
}

// The lid sleeps between swings, so it speaks up when the scene is created.
void TrunkLid::onCreate() {
  if (enabled()) {
    engine().log(object().path() + "#TrunkLid: starts enabled; the lid swings by itself until " +
                 "the end of its first swing (start it with \"enabled\": false)");
  }
}

void TrunkLid::onPhysicsStep() {
  // With a rate of 90 degrees per second and a dt of 0.02, one step turns the lid 1.8 degrees,
  // backwards while OpenClose is false.
  turnStep(object(), TrunkLidVector, OpenClose, engine().time().dt());
}

void TrunkLid::OpenCloseTrunkLid() {
  if (Protected || isLocked) return;
  Protected = true;
  // Flipped before the window opens, so the swing's first step already turns the new way.
  OpenClose = !OpenClose;
  openMoveWindow<&TrunkLid::Stop>(*this);
  if (OpenClose) {
    playOneShot(trunkLidAudioSource, LidOpen);
  } else {
    schedule<&TrunkLid::CloseSound>(OutDelayTime);
    // Set as the swing starts: a release during the close unlatches the lid, but Protected still
    // blocks presses until Stop.
    isLocked = true;  // shutting the lid latches it
  }
}

void TrunkLid::Locked() {
  isLocked = false;
  playOneShot(trunkLidAudioSource, LidLock);
}

// Here the flag says "moving" rather than "idle", so the swing's end clears it.
void TrunkLid::Stop() {
  setEnabled(false);
  Protected = false;
}

void TrunkLid::CloseSound() {
  playOneShot(trunkLidAudioSource, LidClose);
}

}  // namespace glowplug
