#include "home/simple_electrics.h"

#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/scene_object.h"

namespace glowplug {

void SimpleElectrics::reflect(Reflector<SimpleElectrics>& r) {
  r.field("Hall_On", &SimpleElectrics::Hall_On)
      .field("Bathroom_On", &SimpleElectrics::Bathroom_On)
      .field("Kitchen_On", &SimpleElectrics::Kitchen_On)
      .field("Room_On", &SimpleElectrics::Room_On)
      .field("Switches", &SimpleElectrics::Switches)
      .field("HallSwitch", &SimpleElectrics::HallSwitch)
      .field("BathroomSwitch", &SimpleElectrics::BathroomSwitch)
      .field("KitchenSwitch", &SimpleElectrics::KitchenSwitch)
      .field("RoomSwitch", &SimpleElectrics::RoomSwitch)
      .field("Hall_Light", &SimpleElectrics::Hall_Light)
      .field("Bathroom_Light", &SimpleElectrics::Bathroom_Light)
      .field("Kitchen_Light", &SimpleElectrics::Kitchen_Light)
      .field("Room_Light", &SimpleElectrics::Room_Light)
      .field("TurnOn", &SimpleElectrics::TurnOn)
      .field("TurnOff", &SimpleElectrics::TurnOff)
      .field("MainSource", &SimpleElectrics::MainSource);
  r.op<&SimpleElectrics::LightHall>("LightHall")
      .op<&SimpleElectrics::LightBathroom>("LightBathroom")
      .op<&SimpleElectrics::LightKitchen>("LightKitchen")
      .op<&SimpleElectrics::LightRoom>("LightRoom");
}

void SimpleElectrics::onStart() {
  reportMissingReferences(*this,
                          {{Hall_Light, "Hall_Light"},
                           {Bathroom_Light, "Bathroom_Light"},
                           {Kitchen_Light, "Kitchen_Light"},
                           {Room_Light, "Room_Light"}},
                          "that room stays dark");
  reportMissingReferences(*this,
                          {{HallSwitch, "HallSwitch"},
                           {BathroomSwitch, "BathroomSwitch"},
                           {KitchenSwitch, "KitchenSwitch"},
                           {RoomSwitch, "RoomSwitch"}},
                          "that toggle does not move");
  reportMissingReferences(*this, {{MainSource, "MainSource"}}, "the switches click silently");
}

void SimpleElectrics::LightHall() {
  switchLight(Hall_On, HallSwitch, Hall_Light);
}

void SimpleElectrics::LightBathroom() {
  switchLight(Bathroom_On, BathroomSwitch, Bathroom_Light);
}

void SimpleElectrics::LightKitchen() {
  switchLight(Kitchen_On, KitchenSwitch, Kitchen_Light);
}

void SimpleElectrics::LightRoom() {
  switchLight(Room_On, RoomSwitch, Room_Light);
}

// Switching off undoes the on turn exactly: turning back by the negated Euler angles would leave
// a toggle askew whenever `Switches` turns about more than one axis.
void SimpleElectrics::switchLight(bool& on, SceneObject* toggle, Light* light) {
  on = !on;
  if (light) light->setEnabled(on);
  const Quat onTurn = Quat::euler(Switches);
  if (toggle) toggle->setLocalRotation(toggle->localRotation() * (on ? onTurn : onTurn.inverse()));
  AudioClip* click = on ? TurnOn : TurnOff;
  if (MainSource && click) MainSource->PlayOneShot(click);
}

}  // namespace glowplug
