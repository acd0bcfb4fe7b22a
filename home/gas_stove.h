// The kitchen stove: a main gas valve, four hob burners and a fifth burner, each burner with its
// knob and its flame, and the hob light that is on while any of the four hob burners burns. A
// burner's flame burns while the main valve is open and its knob is on. The component sits on
// the fifth burner's knob, so that knob's turns are its own object's. The burner knobs share one
// one-second lockout; the main valve has its own.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class GasStove : public Component {
  GLOWPLUG_COMPONENT(GasStove)

 public:
  bool isProtected = true;              // the burner knobs accept a turn (false for 1 s after one)
  bool isProtected2 = true;             // the main valve accepts a turn (false for 1 s after one)
  bool isOn = false;                    // the main gas valve is open
  bool Gas1 = false;                    // burner 1 is on at its knob
  bool Gas2 = false;                    // burner 2 is on at its knob
  bool Gas3 = false;                    // burner 3 is on at its knob
  bool Gas4 = false;                    // burner 4 is on at its knob
  bool Gas5 = false;                    // burner 5 is on at its knob (the component's own object)
  SceneObject* StoveLight = nullptr;    // the hob light, active while any of burners 1 to 4 burns
  SceneObject* GasPoint1 = nullptr;     // the flame of burner 1
  SceneObject* GasPoint2 = nullptr;     // the flame of burner 2
  SceneObject* GasPoint3 = nullptr;     // the flame of burner 3
  SceneObject* GasPoint4 = nullptr;     // the flame of burner 4
  SceneObject* GasPoint5 = nullptr;     // the flame of burner 5
  SceneObject* handle1 = nullptr;       // the knob of burner 1, ±80° about its own X
  SceneObject* handle2 = nullptr;       // the knob of burner 2
  SceneObject* handle3 = nullptr;       // the knob of burner 3
  SceneObject* handle4 = nullptr;       // the knob of burner 4
  SceneObject* MainValve = nullptr;     // the main valve's handle, a quarter turn about its own Z
  AudioSource* ValvesSource = nullptr;  // plays every click of the stove
  AudioClip* valve = nullptr;           // the click

  static void reflect(Reflector<GasStove>& r);

  void TurnOn();
  void GasPointOne();
  void GasPointTwo();
  void GasPointThree();
  void GasPointFour();
  void GasPointFive();

 private:
  // Delayed self-calls: the ends of the knobs' and of the main valve's lockouts.
  void Stop();
  void ABSD();

  // The shared knob step: takes the knobs' lockout, clicks, flips `flag` and turns `knob`; with
  // the gas on the flame follows the flag. False when the lockout refused it.
  bool turnBurner(bool& flag, SceneObject* knob, SceneObject* flame);
  void openMainValve();
  void closeMainValve();
  void applyHobLight();
  bool anyHobBurnerOn() const;
  void click();
};

}  // namespace glowplug
