// The taxi's dome light: lit while any of the four doors is open or its own switch is on, with
// or without the ignition. The component sits on the switch, which it turns when pressed.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class CarDoor;
class Light;
class Material;

class MarcedesInteriorLight : public Component {
  GLOWPLUG_COMPONENT(MarcedesInteriorLight)

 public:
  bool LightOn = false;                    // the dome light is switched on
  CarDoor* DoorFL = nullptr;               // front-left door
  CarDoor* DoorFR = nullptr;               // front-right door
  CarDoor* DoorRL = nullptr;               // rear-left door
  CarDoor* DoorRR = nullptr;               // rear-right door
  Vec3 SwitchVector;                       // degrees the switch turns when switched on
  Light* interiorLight = nullptr;          // the dome light
  Material* lightMaterial = nullptr;       // the dome light's lens, glowing while lit
  AudioClip* On = nullptr;                 // switch-on click
  AudioClip* Off = nullptr;                // switch-off click
  AudioSource* DashboardSource = nullptr;  // one-shot clicks

  static void reflect(Reflector<MarcedesInteriorLight>& r);

  void onFrame() override;

  // The dome light's switch (a toggle).
  void TurnOn();

 private:
  bool anyDoorOpen() const;
};

}  // namespace glowplug
