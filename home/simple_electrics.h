// The room lights of a house without a meter: four wall switches (hall, bathroom, kitchen,
// room), each turning its own light on and off at once with a click. No breaker, no load.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Light;

class SimpleElectrics : public Component {
  GLOWPLUG_COMPONENT(SimpleElectrics)

 public:
  bool Hall_On = false;                   // the hall light is on
  bool Bathroom_On = false;               // the bathroom light is on
  bool Kitchen_On = false;                // the kitchen light is on
  bool Room_On = false;                   // the room light is on
  Vec3 Switches;                          // turn of a toggle switched on, Euler degrees
  SceneObject* HallSwitch = nullptr;      // the hall switch's toggle
  SceneObject* BathroomSwitch = nullptr;  // the bathroom switch's toggle
  SceneObject* KitchenSwitch = nullptr;   // the kitchen switch's toggle
  SceneObject* RoomSwitch = nullptr;      // the room switch's toggle
  Light* Hall_Light = nullptr;            // the hall light
  Light* Bathroom_Light = nullptr;        // the bathroom light
  Light* Kitchen_Light = nullptr;         // the kitchen light
  Light* Room_Light = nullptr;            // the room light
  AudioClip* TurnOn = nullptr;            // click switching on
  AudioClip* TurnOff = nullptr;           // click switching off
  AudioSource* MainSource = nullptr;      // plays the clicks

  static void reflect(Reflector<SimpleElectrics>& r);

  void LightHall();
  void LightBathroom();
  void LightKitchen();
  void LightRoom();

 private:
  // Flips `on`, lights `light` to match, turns `toggle` and clicks.
  void switchLight(bool& on, SceneObject* toggle, Light* light);
};

}  // namespace glowplug
