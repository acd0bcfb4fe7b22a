// A cabinet radio with a hinged antenna and a lamp of its own behind a push switch: two
// stations and the noise between them. The stations come in only while the antenna is raised.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "media/radio_dial.h"

namespace glowplug {

class Light;

class Stryi201 : public Component {
  GLOWPLUG_COMPONENT(Stryi201)

 public:
  bool isAntened = false;              // the antenna is raised
  bool isLight = false;                // the set's lamp is on
  float volIndex = 0;                  // volume step, 0 to 10; 0 is off
  int tunIndex = 0;                    // tuning step, 0 to 20
  SceneObject* antena = nullptr;       // the hinged antenna
  SceneObject* volume = nullptr;       // the volume knob, also the on/off switch
  SceneObject* tuning = nullptr;       // the tuning knob
  SceneObject* _switch = nullptr;      // the lamp's push switch
  SceneObject* pointer = nullptr;      // the pointer on the scale
  Light* _light = nullptr;             // the set's lamp
  Material* scaleLight = nullptr;      // the scale's material, glowing while the set is on
  AudioSource* noises = nullptr;       // the noise channel (looping)
  AudioSource* ch1 = nullptr;          // the first station's channel (looping)
  AudioSource* ch2 = nullptr;          // the second station's channel (looping)
  AudioSource* audioSource = nullptr;  // plays the clicks
  AudioClip* isOn = nullptr;           // switch-on click, of the set and of its lamp
  AudioClip* isOff = nullptr;          // switch-off click, of the set and of its lamp

  void onStart() override;
  void VolUp();
  void VolDown();
  void ChannelUp();
  void ChannelDown();
  void AntenaOn();
  void LightUp();

  static void reflect(Reflector<Stryi201>& r);
};

}  // namespace glowplug
