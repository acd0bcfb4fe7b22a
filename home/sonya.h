// The flat's television: a power button that moves in and out, four channels (each a scene
// object holding its picture and sound, active while it is shown), a volume of 0 to 10 and the
// screen's glow and light. It runs on the flat's phase one and adds its load to the panel.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class FlatElectricalMeter;
class Light;
class Material;

class Sonya : public Component {
  GLOWPLUG_COMPONENT(Sonya)

 public:
  bool isOn = false;                     // switched on at its button
  float vol = 0;                         // volume step, 0 to 10
  float power = 300;                     // the set's load, watts
  int ch = 1;                            // the channel, 1 to 4
  FlatElectricalMeter* meter = nullptr;  // the flat's panel
  SceneObject* tvButton = nullptr;       // the power button
  Material* screen = nullptr;            // the screen's glowing material
  Light* tvLight = nullptr;              // the light the screen casts
  SceneObject* ch1 = nullptr;            // the four channels' pictures and sounds
  SceneObject* ch2 = nullptr;
  SceneObject* ch3 = nullptr;
  SceneObject* ch4 = nullptr;
  AudioSource* tvSource = nullptr;      // the set's sound; the volume buttons set its volume
  AudioSource* buttonSource = nullptr;  // plays the button clicks
  AudioClip* On = nullptr;              // click of a button going in
  AudioClip* Off = nullptr;             // click of the power button coming out

  static void reflect(Reflector<Sonya>& r);

  void OnOff();
  void VolUp();
  void VolDown();
  void CHUp();
  void CHDown();

  // For the panel, while the set is switched on: the picture and the screen's light as phase one
  // gains or loses power.
  void showPicture(bool powered);

 private:
  bool hasPower() const;
  bool isPlaying() const { return isOn && hasPower(); }
  void click(AudioClip* clip);
  void pushButton(float metres);
  void switchedOn();
  void switchedOff();
  void showChannel(int channel);
  void stepVolume(float step);
  void stepChannel(int step);
};

}  // namespace glowplug
