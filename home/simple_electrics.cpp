/*
 * Drives four wall switches through one shared routine: each public operation passes its own flag,
 * toggle and light, and the flag flips first so that the light, the direction of the turn and the
 * choice of click follow the new value. No lockout stands in the way, so each call takes effect at
 * once. The switches share one turn, `Switches`, one pair of clips and one sound source.
 */
#include "home/simple_electrics.h"

#include "core/scene_helpers.h"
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
      .required("that toggle does not move")
      .field("BathroomSwitch", &SimpleElectrics::BathroomSwitch)
      .required("that toggle does not move")
      .field("KitchenSwitch", &SimpleElectrics::KitchenSwitch)
      .required("that toggle does not move")
      .field("RoomSwitch", &SimpleElectrics::RoomSwitch)
      .required("that toggle does not move")
      .field("Hall_Light", &SimpleElectrics::Hall_Light)
      .required("that room stays dark")
      .field("Bathroom_Light", &SimpleElectrics::Bathroom_Light)
      .required("that room stays dark")
      .field("Kitchen_Light", &SimpleElectrics::Kitchen_Light)
      .required("that room stays dark")
      .field("Room_Light", &SimpleElectrics::Room_Light)
      .required("that room stays dark")
      .field("TurnOn", &SimpleElectrics::TurnOn)
      .field("TurnOff", &SimpleElectrics::TurnOff)
      .field("MainSource", &SimpleElectrics::MainSource)
      .required("the switches click silently");
  r.op<&SimpleElectrics::LightHall>("LightHall")
      .op<&SimpleElectrics::LightBathroom>("LightBathroom")
      .op<&SimpleElectrics::LightKitchen>("LightKitchen")
      .op<&SimpleElectrics::LightRoom>("LightRoom");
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
  // A missing light or toggle is skipped on its own; the flag still flips and the click is still
  // requested.
  if (light) light->setEnabled(on);
  const Quat onTurn = Quat::euler(Switches);
  // Multiplying on the right turns the toggle about its own axes, on top of the rotation it
  // already has. With `Switches` at (30, 0, 0), on adds 30 degrees about the toggle's X and off
  // takes the same 30 back. As the step is relative, the flag has to match the toggle's pose to
  // begin with.
  if (toggle) toggle->setLocalRotation(toggle->localRotation() * (on ? onTurn : onTurn.inverse()));
  AudioClip* click = on ? TurnOn : TurnOff;
  playOneShot(MainSource, click);
}

}  // namespace glowplug
