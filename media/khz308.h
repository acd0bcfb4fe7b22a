// A table radio with a telescopic antenna: two stations and the noise between them. The
// stations come in only while the antenna is raised; lowered, it hears noise.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "media/radio_dial.h"

namespace glowplug {

class KHz308 : public Component {
  GLOWPLUG_COMPONENT(KHz308)

 public:
  bool isAntened = false;              // the antenna is raised
  float volIndex = 0;                  // volume step, 0 to 10; 0 is off
  int tunIndex = 0;                    // tuning step, 0 to 20
  SceneObject* antena = nullptr;       // the telescopic antenna
  SceneObject* volume = nullptr;       // the volume knob, also the on/off switch
  SceneObject* tuning = nullptr;       // the tuning knob
  SceneObject* pointer = nullptr;      // the pointer on the scale
  Material* scaleLight = nullptr;      // the scale's material, glowing while the set is on
  AudioSource* noises = nullptr;       // the noise channel (looping)
  AudioSource* ch1 = nullptr;          // the first station's channel (looping)
  AudioSource* ch2 = nullptr;          // the second station's channel (looping)
  AudioSource* audioSource = nullptr;  // plays the clicks
  AudioClip* isOn = nullptr;           // switch-on click
  AudioClip* isOff = nullptr;          // switch-off click
  AudioClip* OnAntena = nullptr;       // the antenna pulled out
  AudioClip* OffAntena = nullptr;      // the antenna pushed in

  void onStart() override;
  void VolUp();
  void VolDown();
  void ChannelUp();
  void ChannelDown();
  void AntenaOn();

  static void reflect(Reflector<KHz308>& r);
};

}  // namespace glowplug
