#include "home/simple_fridge.h"

#include "core/lamp_glow.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/physics/collider.h"

namespace glowplug {

void SimpleFridge::reflect(Reflector<SimpleFridge>& r) {
  r.field("isProtected", &SimpleFridge::isProtected)
      .field("isOpen", &SimpleFridge::isOpen)
      .field("OpenDelay", &SimpleFridge::OpenDelay)
      .field("CloseDelay", &SimpleFridge::CloseDelay)
      .field("doorRot", &SimpleFridge::doorRot)
      .field("_BoxColl", &SimpleFridge::_BoxColl)
      .field("FridgeLight", &SimpleFridge::FridgeLight)
      .field("MainSource", &SimpleFridge::MainSource)
      .field("Open", &SimpleFridge::Open)
      .field("Close", &SimpleFridge::Close);
  r.op("Open_Close", &SimpleFridge::Open_Close)
      .op("Stop", &SimpleFridge::Stop)
      .op("OpenSound", &SimpleFridge::OpenSound)
      .op("CloseSound", &SimpleFridge::CloseSound);
}

void SimpleFridge::onPhysicsStep() {
  turnStep(object(), doorRot, isOpen, engine().time().dt());
}

void SimpleFridge::Open_Close() {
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
  setLamp(nullptr, FridgeLight, true);
}

void SimpleFridge::Stop() {
  closeMoveWindow(*this, isProtected);
  setCollider(true);
}

void SimpleFridge::OpenSound() {
  if (MainSource && Open) MainSource->PlayOneShot(Open);
}

// The lamp goes out with the closing sound; a door opened again before a late closing sound
// keeps its lamp.
void SimpleFridge::CloseSound() {
  if (MainSource && Close) MainSource->PlayOneShot(Close);
  if (!isOpen) setLamp(nullptr, FridgeLight, false);
}

void SimpleFridge::setCollider(bool enabled) {
  if (_BoxColl) _BoxColl->setEnabled(enabled);
}

}  // namespace glowplug
