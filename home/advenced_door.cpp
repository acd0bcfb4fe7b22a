/*
 * Swings a handle and its door leaf from one shared flag, isOpen. An accepted OpenClose schedules
 * Stop for one second later, and until then isProtected turns further presses away. The collider
 * is switched off for the swing and on again in Stop.
 */
#include "home/advenced_door.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace glowplug {

void AdvencedDoor::reflect(Reflector<AdvencedDoor>& r) {
  r.field("isProtected", &AdvencedDoor::isProtected)
      .field("isOpen", &AdvencedDoor::isOpen)
      .field("audioSource", &AdvencedDoor::audioSource)
      .field("isLock", &AdvencedDoor::isLock)
      .field("StopSoundTime", &AdvencedDoor::StopSoundTime)
      .field("handleVector", &AdvencedDoor::handleVector)
      .field("doorVector", &AdvencedDoor::doorVector)
      .field("mesh", &AdvencedDoor::mesh)
      .field("door", &AdvencedDoor::door)
      .required("only the handle turns")
      .field("Open", &AdvencedDoor::Open)
      .field("Close", &AdvencedDoor::Close)
      .field("Lock", &AdvencedDoor::Lock);
  r.op<&AdvencedDoor::OpenClose>("OpenClose")
      .op<&AdvencedDoor::DoorLock>("DoorLock")
      .op<&AdvencedDoor::Stop>("Stop")
      .op<&AdvencedDoor::StopSound>("StopSound");
}

void AdvencedDoor::onPhysicsStep() {
  const float dt = engine().time().dt();
  turnStep(object(), handleVector, isOpen, dt);
  // The leaf has its own rate but the same direction and time step, so both parts start and stop
  // together.
  if (door) turnStep(*door, doorVector, isOpen, dt);
}

// The lockout is armed even for a locked door, so the rattle sounds at most once a second.
void AdvencedDoor::OpenClose() {
  if (!isProtected) return;
  isProtected = false;
  schedule<&AdvencedDoor::Stop>(1.0);
  if (isLock) {
    playOneShot(audioSource, Lock);
    return;
  }
  // A locked door has returned by now, so its state and collider stay as they were.
  isOpen = !isOpen;
  setEnabled(true);
  setCollider(false);
  if (isOpen) {
    playOneShot(audioSource, Open);
  } else {
    // Opening sounds at once, closing after a delay: at the default 0.8 s it is heard 0.2 s before
    // Stop.
    schedule<&AdvencedDoor::StopSound>(StopSoundTime);
  }
}

// Clears the lock without moving the door; the next accepted OpenClose swings it.
void AdvencedDoor::DoorLock() {
  isLock = false;
}

// Also runs a second after a press on a locked door.
void AdvencedDoor::Stop() {
  closeMoveWindow(*this, isProtected);
  setCollider(true);
}

void AdvencedDoor::StopSound() {
  playOneShot(audioSource, Close);
}

void AdvencedDoor::setCollider(bool enabled) {
  if (mesh) mesh->setEnabled(enabled);
}

}  // namespace glowplug
