#include "home/simple_fridge.h"

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/physics/collider.h"
#include "home/fridge_door.h"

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
  r.op<&SimpleFridge::Open_Close>("Open_Close")
      .op<&SimpleFridge::Stop>("Stop")
      .op<&SimpleFridge::OpenSound>("OpenSound")
      .op<&SimpleFridge::CloseSound>("CloseSound");
}

void SimpleFridge::onPhysicsStep() {
  swingDoorStep(*this, doorRot, isOpen);
}

// No panel here: the lamp lights with every opening.
void SimpleFridge::Open_Close() {
  if (!startDoorSwing(*this, isProtected, isOpen, _BoxColl, OpenDelay, CloseDelay)) return;
  if (isOpen) setLamp(nullptr, FridgeLight, true);
}

void SimpleFridge::Stop() {
  endDoorSwing(*this, isProtected, _BoxColl);
}

void SimpleFridge::OpenSound() {
  playOneShot(MainSource, Open);
}

// The lamp goes out with the closing sound; a door opened again before a late closing sound
// keeps its lamp.
void SimpleFridge::CloseSound() {
  playOneShot(MainSource, Close);
  if (!isOpen) setLamp(nullptr, FridgeLight, false);
}

}  // namespace glowplug
