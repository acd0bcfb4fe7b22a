#include "home/fridge.h"

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/physics/collider.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge_door.h"

namespace glowplug {

void Fridge::reflect(Reflector<Fridge>& r) {
  r.field("isProtected", &Fridge::isProtected)
      .field("isOpen", &Fridge::isOpen)
      .field("CloseDelay", &Fridge::CloseDelay)
      .field("OpenDelay", &Fridge::OpenDelay)
      .field("meter", &Fridge::meter)
      .required("the interior lamp never lights")
      .field("doorRot", &Fridge::doorRot)
      .field("_collider", &Fridge::_collider)
      .field("FridgeLight", &Fridge::FridgeLight)
      .field("LightMat", &Fridge::LightMat)
      .field("doorSource", &Fridge::doorSource)
      .field("Open", &Fridge::Open)
      .field("Close", &Fridge::Close);
  r.op<&Fridge::Open_Close>("Open_Close")
      .op<&Fridge::Stop>("Stop")
      .op<&Fridge::OpenSound>("OpenSound")
      .op<&Fridge::CloseSound>("CloseSound");
}

void Fridge::onPhysicsStep() {
  swingDoorStep(*this, doorRot, isOpen);
}

// Unlike the houses' fridge, this lamp hangs on the flat's phase one.
void Fridge::Open_Close() {
  if (!startDoorSwing(*this, isProtected, isOpen, _collider, OpenDelay, CloseDelay)) return;
  if (isOpen && hasPower()) setLamp(LightMat, FridgeLight, true);
}

void Fridge::Stop() {
  endDoorSwing(*this, isProtected, _collider);
}

void Fridge::OpenSound() {
  playOneShot(doorSource, Open);
}

// The lamp goes out once the door is shut. Without power it is dark already; and a door opened
// again before a late closing sound keeps its lamp.
void Fridge::CloseSound() {
  playOneShot(doorSource, Close);
  if (!isOpen) setLamp(LightMat, FridgeLight, false);
}

bool Fridge::hasPower() const {
  return meter && meter->isOnOne;
}

}  // namespace glowplug
