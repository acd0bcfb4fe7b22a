/*
 * Turns a door leaf a little on each physics step while its one-second window is open. OpenClose
 * takes isProtected, flips isOpen, enables the component so that onPhysicsStep runs, and schedules
 * both Stop and one sound. Stop ends the window and brings the collider back.
 */
#include "home/single_door.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace glowplug {

void SingleDoor::reflect(Reflector<SingleDoor>& r) {
  r.field("isProtected", &SingleDoor::isProtected)
      .field("isOpen", &SingleDoor::isOpen)
      .field("audioSource", &SingleDoor::audioSource)
      .field("isLock", &SingleDoor::isLock)
      .field("isBoxCollider", &SingleDoor::isBoxCollider)
      .field("rotateVector", &SingleDoor::rotateVector)
      .field("mesh", &SingleDoor::mesh)
      .field("BoxColl", &SingleDoor::BoxColl)
      .field("Open", &SingleDoor::Open)
      .field("Close", &SingleDoor::Close)
      .field("Lock", &SingleDoor::Lock)
      .field("StopDelayTime", &SingleDoor::StopDelayTime)
      .field("StartDelayTime", &SingleDoor::StartDelayTime);
  r.op<&SingleDoor::OpenClose>("OpenClose")
      .op<&SingleDoor::DoorLock>("DoorLock")
      .op<&SingleDoor::Stop>("Stop")
      .op<&SingleDoor::StartSound>("StartSound")
      .op<&SingleDoor::StopSound>("StopSound");
}

void SingleDoor::onPhysicsStep() {
  // isOpen picks the direction and dt scales the step: a rate of 90 degrees per second about one
  // axis gives about 90 degrees over the window.
  turnStep(object(), rotateVector, isOpen, engine().time().dt());
}

// The lockout is armed even for a locked door, so the rattle sounds at most once a second.
void SingleDoor::OpenClose() {
  if (!isProtected) return;
  isProtected = false;
  schedule<&SingleDoor::Stop>(1.0);
  if (isLock) {
    playOneShot(audioSource, Lock);
    return;
  }
  isOpen = !isOpen;
  setEnabled(true);
  setCollider(false);
  if (isOpen)
    schedule<&SingleDoor::StartSound>(StartDelayTime);
  else
    schedule<&SingleDoor::StopSound>(StopDelayTime);
}

void SingleDoor::DoorLock() {
  // Unlocks only: the leaf stays where it is until the next accepted OpenClose.
  isLock = false;
}

void SingleDoor::Stop() {
  closeMoveWindow(*this, isProtected);
  // Also reached after a press on a locked door, which did not switch the collider off.
  setCollider(true);
}

void SingleDoor::StartSound() {
  playOneShot(audioSource, Open);
}

void SingleDoor::StopSound() {
  playOneShot(audioSource, Close);
}

void SingleDoor::setCollider(bool enabled) {
  Collider* collider = isBoxCollider ? BoxColl : mesh;
  if (collider) collider->setEnabled(enabled);
}

}  // namespace glowplug
