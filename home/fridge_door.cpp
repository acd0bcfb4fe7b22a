#include "home/fridge_door.h"

#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace glowplug {

namespace {

void setCollider(Collider* collider, bool enabled) {
  if (collider) collider->setEnabled(enabled);
}

}  // namespace

bool startDoorSwing(Component& fridge, bool& isProtected, bool& isOpen, Collider* collider,
                    float openDelay, float closeDelay) {
  if (!isProtected) return false;
  isProtected = false;
  isOpen = !isOpen;
  openMoveWindow(fridge, "Stop");
  setCollider(collider, false);
  if (isOpen) {
    fridge.schedule("OpenSound", openDelay);
  } else {
    fridge.schedule("CloseSound", closeDelay);
  }
  return true;
}

void endDoorSwing(Component& fridge, bool& isProtected, Collider* collider) {
  closeMoveWindow(fridge, isProtected);
  setCollider(collider, true);
}

void swingDoorStep(Component& fridge, Vec3 doorRot, bool isOpen) {
  turnStep(fridge.object(), doorRot, isOpen, fridge.engine().time().dt());
}

void playDoorSound(AudioSource* source, AudioClip* clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace glowplug
