#include "car/hood_lid.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void HoodLid::reflect(Reflector<HoodLid>& r) {
  r.field("isProtected", &HoodLid::isProtected)
      .field("isLocked", &HoodLid::isLocked)
      .field("isOpen", &HoodLid::isOpen)
      .field("DelayAudioTime", &HoodLid::DelayAudioTime)
      .field("LockHandleVector", &HoodLid::LockHandleVector)
      .field("HalfOpenHoodVector", &HoodLid::HalfOpenHoodVector)
      .field("HoodVector", &HoodLid::HoodVector)
      .field("Lock", &HoodLid::Lock)
      .required("the release lever does not move")
      .field("HoodLock", &HoodLid::HoodLock)
      .field("HoodOpen", &HoodLid::HoodOpen)
      .field("HoodClose", &HoodLid::HoodClose)
      .field("HoodSource", &HoodLid::HoodSource)
      .required("the bonnet is silent");
  r.op<&HoodLid::LockOff>("LockOff")
      .op<&HoodLid::OpenClose>("OpenClose")
      .op<&HoodLid::Stop>("Stop")
      .op<&HoodLid::CloseSound>("CloseSound")
      .op<&HoodLid::LockDown>("LockDown");
}

// The bonnet sleeps between swings, so it speaks up when the scene is created.
void HoodLid::onCreate() {
  if (enabled()) {
    engine().log(object().path() + "#HoodLid: starts enabled; the bonnet swings by itself until " +
                 "the end of its first swing (start it with \"enabled\": false)");
  }
}

// Closing runs the pop-up back too, so a bonnet released, opened and shut is where it started.
void HoodLid::onPhysicsStep() {
  const float dt = engine().time().dt();
  if (isOpen) {
    turnStep(object(), HoodVector, true, dt);
  } else {
    turnStep(object(), HalfOpenHoodVector + HoodVector, false, dt);
  }
}

void HoodLid::LockOff() {
  if (!isLocked) return;
  isLocked = false;
  if (Lock) Lock->rotate(LockHandleVector);
  object().rotate(HalfOpenHoodVector);
  schedule<&HoodLid::LockDown>(0.5);
  if (!isOpen) playOneShot(HoodSource, HoodLock);
}

void HoodLid::OpenClose() {
  if (isProtected || isLocked) return;
  isProtected = true;
  isOpen = !isOpen;
  openMoveWindow<&HoodLid::Stop>(*this);
  if (isOpen) {
    playOneShot(HoodSource, HoodOpen);
  } else {
    schedule<&HoodLid::CloseSound>(DelayAudioTime);
    isLocked = true;  // shutting the bonnet latches it
  }
}

// Here the flag says "moving" rather than "idle", so the swing's end clears it.
void HoodLid::Stop() {
  setEnabled(false);
  isProtected = false;
}

void HoodLid::CloseSound() {
  playOneShot(HoodSource, HoodClose);
}

void HoodLid::LockDown() {
  if (Lock) Lock->rotate(-LockHandleVector);
}

}  // namespace glowplug
