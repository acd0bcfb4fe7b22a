#include "home/fridge.h"

#include "core/lamp_glow.h"
#include "core/missing_reference.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/physics/collider.h"
#include "home/flat_electrical_meter.h"

namespace glowplug {

void Fridge::reflect(Reflector<Fridge>& r) {
  r.field("isProtected", &Fridge::isProtected)
      .field("isOpen", &Fridge::isOpen)
      .field("CloseDelay", &Fridge::CloseDelay)
      .field("OpenDelay", &Fridge::OpenDelay)
      .field("meter", &Fridge::meter)
      .field("doorRot", &Fridge::doorRot)
      .field("_collider", &Fridge::_collider)
      .field("FridgeLight", &Fridge::FridgeLight)
      .field("LightMat", &Fridge::LightMat)
      .field("doorSource", &Fridge::doorSource)
      .field("Open", &Fridge::Open)
      .field("Close", &Fridge::Close);
  r.op("Open_Close", &Fridge::Open_Close)
      .op("Stop", &Fridge::Stop)
      .op("OpenSound", &Fridge::OpenSound)
      .op("CloseSound", &Fridge::CloseSound);
}

// The door's component sleeps between moves, so it speaks up when the scene is created rather
// than at a start that may come only with the first opening.
void Fridge::onCreate() {
  if (!meter) reportMissingReference(*this, "meter", "the interior lamp never lights");
}

void Fridge::onPhysicsStep() {
  turnStep(object(), doorRot, isOpen, engine().time().dt());
}

void Fridge::Open_Close() {
  if (!isProtected) return;
  isProtected = false;
  isOpen = !isOpen;
  openMoveWindow(*this, "Stop");
  setCollider(false);
  if (!isOpen) {
    schedule("CloseSound", CloseDelay);
    return;
  }
  schedule("OpenSound", OpenDelay);
  if (hasPower()) setLamp(LightMat, FridgeLight, true);
}

void Fridge::Stop() {
  closeMoveWindow(*this, isProtected);
  setCollider(true);
}

void Fridge::OpenSound() {
  if (doorSource && Open) doorSource->PlayOneShot(Open);
}

// The lamp goes out once the door is shut. Without power it is dark already; and a door opened
// again before a late closing sound keeps its lamp.
void Fridge::CloseSound() {
  if (doorSource && Close) doorSource->PlayOneShot(Close);
  if (!isOpen) setLamp(LightMat, FridgeLight, false);
}

bool Fridge::hasPower() const {
  return meter && meter->isOnOne;
}

void Fridge::setCollider(bool enabled) {
  if (_collider) _collider->setEnabled(enabled);
}

}  // namespace glowplug
