// The wall gas heater: a gas valve and a three-position power knob (off, low, high). A flame
// burns while the valve is open and the knob is above off; the low and the high flame each have
// their own loop. The component sits on the knob, so the knob's turns are its own object's. The
// knob and the valve each refuse the player for one second after a turn.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class GasHeater : public Component {
  GLOWPLUG_COMPONENT(GasHeater)

 public:
  bool isProtected = true;   // the power knob accepts a turn (false for 1 s after one)
  bool isProtected2 = true;  // the gas valve accepts a turn (false for 1 s after one)
  bool isOn = false;         // the gas valve is open
  int GasNum = 0;            // knob position: 0 off, 1 low, 2 high
  AudioSource* handleAudio =
      nullptr;                        // the knob's click: the source on this object, found at start
  SceneObject* fireObject = nullptr;  // the flame
  SceneObject* GasValve = nullptr;    // the gas valve's handle, a quarter turn about its own Y
  AudioSource* HeaterSound = nullptr;  // plays the ignition
  AudioSource* idle = nullptr;         // the low-flame loop
  AudioSource* maxPower = nullptr;     // the high-flame loop
  AudioSource* Valve = nullptr;        // the gas valve's click
  AudioClip* Pointer = nullptr;        // the knob's click
  AudioClip* SetFire = nullptr;        // the ignition
  AudioClip* valve = nullptr;          // the gas valve's click

  static void reflect(Reflector<GasHeater>& r);

  void onStart() override;

  void TunrOn();
  void TurnUp();
  void TurnDown();

 private:
  // Delayed self-calls: the ends of the knob's and of the valve's lockouts.
  void ABS();
  void Stop();

  void openValve();
  void closeValve();
  void igniteLow();
  void igniteHigh();
  void switchToLow();
  void switchToHigh();
  void putOut();
  void clickKnob(float degreesAboutZ);
};

}  // namespace glowplug
