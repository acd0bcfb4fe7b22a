/*
 * The lamp's state is worked out afresh each frame from the doors and the switch flag, so a door
 * needs no call here when it moves. Pressing the switch only flips the flag, clicks and turns the
 * model; the lamp follows when the next frame runs.
 */
#include "car/marcedes_interior_light.h"

#include "car/car_door.h"
#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

void MarcedesInteriorLight::reflect(Reflector<MarcedesInteriorLight>& r) {
  using L = MarcedesInteriorLight;
  r.field("LightOn", &L::LightOn)
      .field("DoorFL", &L::DoorFL)
      .required("that door does not light the dome light")
      .field("DoorFR", &L::DoorFR)
      .required("that door does not light the dome light")
      .field("DoorRL", &L::DoorRL)
      .required("that door does not light the dome light")
      .field("DoorRR", &L::DoorRR)
      .required("that door does not light the dome light")
      .field("SwitchVector", &L::SwitchVector)
      .field("interiorLight", &L::interiorLight)
      .required("that part of the dome light stays dark")
      .field("lightMaterial", &L::lightMaterial)
      .required("that part of the dome light stays dark")
      .field("On", &L::On)
      .field("Off", &L::Off)
      .field("DashboardSource", &L::DashboardSource)
      .required("the switch is silent");
  r.op<&L::TurnOn>("TurnOn");
}

void MarcedesInteriorLight::onFrame() {
  setLamp(lightMaterial, interiorLight, anyDoorOpen() || LightOn);
}

bool MarcedesInteriorLight::anyDoorOpen() const {
  for (const CarDoor* door : {DoorFL, DoorFR, DoorRL, DoorRR}) {
    // A door that is not wired counts as closed, and the others still work.
    if (door && door->OpenClose) return true;
  }
  return false;
}

void MarcedesInteriorLight::TurnOn() {
  LightOn = !LightOn;
  playOneShot(DashboardSource, LightOn ? On : Off);
  // The turn adds to the current pose. If LightOn starts true, the first press turns by
  // -SwitchVector, so the model must start in its on position.
  object().rotate(LightOn ? SwitchVector : -SwitchVector);
}

}  // namespace glowplug
