/*
 * Carries out the parts of a fridge door's swing that need no template: switching the collider,
 * ending the move window and turning the door each step.
 */
#include "home/fridge_door.h"

#include "core/timed_mover.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace glowplug {

void setDoorCollider(Collider* collider, bool enabled) {
  // A fridge without a door collider still swings; there is just nothing to switch.
  if (collider) collider->setEnabled(enabled);
}

void endDoorSwing(Component& fridge, bool& isProtected, Collider* collider) {
  closeMoveWindow(fridge, isProtected);
  setDoorCollider(collider, true);
}

void swingDoorStep(Component& fridge, Vec3 doorRot, bool isOpen) {
  turnStep(fridge.object(), doorRot, isOpen, fridge.engine().time().dt());
}

}  // namespace glowplug
