// The swing of a fridge door, shared by the flat's fridge and the houses' fridge: the door is
// the fridge component's own object and turns over the one-second move window with its collider
// out of the way, the opening or closing sound following after its own delay. The interior lamp
// is not part of it: each fridge decides itself when its lamp may light.
#pragma once

#include "core/timed_mover.h"
#include "engine/component.h"
#include "engine/math.h"

namespace glowplug {

class Collider;

// Takes the door's collider out of the way of its swing, or puts it back.
void setDoorCollider(Collider* collider, bool enabled);
// Starts a swing when the door is idle: `isOpen` flips to the new target, the window ending in
// the fridge's `Stop` opens, `collider` is taken out, and `OpenSound` or `CloseSound` is
// scheduled after its delay. Returns false, changing nothing, while the door is still moving.
template <class Fridge>
bool startDoorSwing(Fridge& fridge, bool& isProtected, bool& isOpen, Collider* collider,
                    float openDelay, float closeDelay) {
  if (!isProtected) return false;
  isProtected = false;
  isOpen = !isOpen;
  openMoveWindow<&Fridge::Stop>(fridge);
  setDoorCollider(collider, false);
  if (isOpen) {
    fridge.template schedule<&Fridge::OpenSound>(openDelay);
  } else {
    fridge.template schedule<&Fridge::CloseSound>(closeDelay);
  }
  return true;
}
// Ends the swing from `Stop`: the door is idle again and its collider back.
void endDoorSwing(Component& fridge, bool& isProtected, Collider* collider);
// One physics step of the door's turn towards its target.
void swingDoorStep(Component& fridge, Vec3 doorRot, bool isOpen);

}  // namespace glowplug
