#include "home/advenced_door.h"

#include "core/missing_reference.h"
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
      .field("Open", &AdvencedDoor::Open)
      .field("Close", &AdvencedDoor::Close)
      .field("Lock", &AdvencedDoor::Lock);
  r.op<&AdvencedDoor::OpenClose>("OpenClose")
      .op<&AdvencedDoor::DoorLock>("DoorLock")
      .op<&AdvencedDoor::Stop>("Stop")
      .op<&AdvencedDoor::StopSound>("StopSound");
}

// The component sleeps between moves, so it speaks up when the scene is created.
void AdvencedDoor::onCreate() {
  if (!door) reportMissingReference(*this, "door", "only the handle turns");
}

void AdvencedDoor::onPhysicsStep() {
  const float dt = engine().time().dt();
  turnStep(object(), handleVector, isOpen, dt);
  if (door) turnStep(*door, doorVector, isOpen, dt);
}

// The lockout is armed even for a locked door, so the rattle sounds at most once a second.
void AdvencedDoor::OpenClose() {
  if (!isProtected) return;
  isProtected = false;
  schedule("Stop", 1.0);
  if (isLock) {
    if (audioSource && Lock) audioSource->PlayOneShot(Lock);
    return;
  }
  isOpen = !isOpen;
  setEnabled(true);
  setCollider(false);
  if (isOpen) {
    if (audioSource && Open) audioSource->PlayOneShot(Open);
  } else {
    schedule("StopSound", StopSoundTime);
  }
}

void AdvencedDoor::DoorLock() {
  isLock = false;
}

void AdvencedDoor::Stop() {
  closeMoveWindow(*this, isProtected);
  setCollider(true);
}

void AdvencedDoor::StopSound() {
  if (audioSource && Close) audioSource->PlayOneShot(Close);
}

void AdvencedDoor::setCollider(bool enabled) {
  if (mesh) mesh->setEnabled(enabled);
}

}  // namespace glowplug
