#include "car/marcedes_interior_light.h"

#include "car/car_door.h"
#include "core/lamp_glow.h"
#include "core/missing_reference.h"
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
      .field("DoorFR", &L::DoorFR)
      .field("DoorRL", &L::DoorRL)
      .field("DoorRR", &L::DoorRR)
      .field("SwitchVector", &L::SwitchVector)
      .field("interiorLight", &L::interiorLight)
      .field("lightMaterial", &L::lightMaterial)
      .field("On", &L::On)
      .field("Off", &L::Off)
      .field("DashboardSource", &L::DashboardSource);
  r.op<&L::TurnOn>("TurnOn");
}

void MarcedesInteriorLight::onStart() {
  reportMissingReferences(
      *this, {{DoorFL, "DoorFL"}, {DoorFR, "DoorFR"}, {DoorRL, "DoorRL"}, {DoorRR, "DoorRR"}},
      "that door does not light the dome light");
  reportMissingReferences(*this,
                          {{interiorLight, "interiorLight"}, {lightMaterial, "lightMaterial"}},
                          "that part of the dome light stays dark");
  reportMissingReferences(*this, {{DashboardSource, "DashboardSource"}}, "the switch is silent");
}

void MarcedesInteriorLight::onFrame() {
  setLamp(lightMaterial, interiorLight, anyDoorOpen() || LightOn);
}

bool MarcedesInteriorLight::anyDoorOpen() const {
  for (const CarDoor* door : {DoorFL, DoorFR, DoorRL, DoorRR}) {
    if (door && door->OpenClose) return true;
  }
  return false;
}

void MarcedesInteriorLight::TurnOn() {
  LightOn = !LightOn;
  if (DashboardSource) DashboardSource->PlayOneShot(LightOn ? On : Off);
  object().rotate(LightOn ? SwitchVector : -SwitchVector);
}

}  // namespace glowplug
