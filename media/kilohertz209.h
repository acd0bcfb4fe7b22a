// A small table radio without an antenna: two stations and the noise between them, found by
// the tuning knob alone.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "media/radio_dial.h"

namespace glowplug {

class Kilohertz209 : public Component {
  GLOWPLUG_COMPONENT(Kilohertz209)

 public:
  float volIndex = 0;                  // volume step, 0 to 10; 0 is off
  int tunIndex = 0;                    // tuning step, 0 to 20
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

  void onStart() override;
  void VolUp();
  void VolDown();
  void ChannelUp();
  void ChannelDown();

  static void reflect(Reflector<Kilohertz209>& r);
};

}  // namespace glowplug
