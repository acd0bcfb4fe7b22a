// The flat's electricity panel: the two circuit breakers, the seven wall switches of the lamps,
// the running load, the consumption counter with its disk, pointer and number drums, the meter's
// hum and the overload rule that trips a breaker when the load passes the limit. The fridge and
// the television draw from phase one; the panel reads their state and they read its breakers.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Fridge;
class Light;
class Material;
class Sonya;

class FlatElectricalMeter : public Component {
  GLOWPLUG_COMPONENT(FlatElectricalMeter)

 public:
  enum class Phase { One, Two };
  struct LampWiring;  // one lamp's switch flag, toggle, light, glow, click, phase and load

  bool isOnOne = true;           // breaker of phase one is on
  bool isOnTwo = true;           // breaker of phase two is on
  bool lightZero = false;        // wall switch of lamp 0 is in the on position
  bool lightOne = false;         // wall switch of lamp 1 is on
  bool lightTwo = false;         // wall switch of lamp 2 is on
  bool lightThree = false;       // wall switch of lamp 3 is on
  bool lightFour = false;        // wall switch of lamp 4 is on
  bool lightFive = false;        // wall switch of lamp 5 is on
  bool lightSix = false;         // wall switch of lamp 6 is on
  bool isOverloaded = false;     // last overload: true tripped phase one, false phase two
  float TargetKiloWatts = 0;     // present load in watts (the name says kilowatts; it is watts)
  float Angel0 = 0;              // drum of the units, in digits (one digit is a tenth of a turn)
  float Angel1 = 0;              // drum of the tens, digits
  float Angel10 = 0;             // drum of the hundreds, digits
  float Angel100 = 0;            // drum of the thousands, digits
  float Angel1000 = 0;           // drum of the ten thousands, digits
  float used_kWh = 9865;         // the counter reading
  float maxWatts = 1100;         // overload limit, watts
  float lowLightPower_W = 75;    // load of a low-power lamp, watts
  float highLightPower_W = 100;  // load of a high-power lamp, watts
  float FridgePower = 120;       // load of the fridge, watts
  SceneObject* disk = nullptr;   // the rotating disk
  SceneObject* RPM_pointer = nullptr;       // the pointer
  SceneObject* Half_kW = nullptr;           // number drum of the units
  SceneObject* One_kW = nullptr;            // number drum of the tens
  SceneObject* Ten_kW = nullptr;            // number drum of the hundreds
  SceneObject* Hunred_kW = nullptr;         // number drum of the thousands
  SceneObject* Thousand_kW = nullptr;       // number drum of the ten thousands
  SceneObject* BreakerHandleOne = nullptr;  // handle of the phase-one breaker
  SceneObject* BreakerHandleTwo = nullptr;  // handle of the phase-two breaker
  SceneObject* Switch0 = nullptr;           // toggles of the seven wall switches
  SceneObject* Switch1 = nullptr;
  SceneObject* Switch2 = nullptr;
  SceneObject* Switch3 = nullptr;
  SceneObject* Switch4 = nullptr;
  SceneObject* Switch5 = nullptr;
  SceneObject* Switch6 = nullptr;
  Light* light0 = nullptr;  // the seven lamps' lights
  Light* light1 = nullptr;
  Light* light2 = nullptr;
  Light* light3 = nullptr;
  Light* light4 = nullptr;
  Light* light5 = nullptr;
  Light* light6 = nullptr;
  Light* lightF = nullptr;     // the fridge's interior lamp
  Material* Light0 = nullptr;  // the seven lamps' glowing materials
  Material* Light1 = nullptr;
  Material* Light2 = nullptr;
  Material* Light3 = nullptr;
  Material* Light4 = nullptr;
  Material* Light5 = nullptr;
  Material* Light6 = nullptr;
  Material* LightF = nullptr;       // the fridge's interior lamp material
  Material* tvScreen = nullptr;     // the television's screen material, the one the set lights
  SceneObject* tvPCB = nullptr;     // part of the television active only while it has power
  AudioSource* Breakers = nullptr;  // click of the breakers
  AudioSource* Light_0 = nullptr;   // click of each wall switch
  AudioSource* Light_1 = nullptr;
  AudioSource* Light_2 = nullptr;
  AudioSource* Light_3 = nullptr;
  AudioSource* Light_4 = nullptr;
  AudioSource* Light_5 = nullptr;
  AudioSource* Light_6 = nullptr;
  AudioSource* Idle = nullptr;         // the meter's hum
  AudioSource* Overloaded = nullptr;   // the overload sound
  AudioSource* Fridge = nullptr;       // the fridge's hum
  AudioClip* On = nullptr;             // click of a breaker or switch going on
  AudioClip* Off = nullptr;            // click going off
  glowplug::Fridge* fridge = nullptr;  // the flat's fridge
  Sonya* sonya = nullptr;              // the flat's television

  static void reflect(Reflector<FlatElectricalMeter>& r);

  void onStart() override;
  void onPhysicsStep() override;

  void Phase1();
  void Phase2();
  void lantern0();
  void lantern1();
  void lantern2();
  void lantern3();
  void lantern4();
  void lantern5();
  void lantern6();

 private:
  // The physics step's stages, in order.
  void UpdateKiloWatts();
  void UpdatePoints();
  void UpdateSound();
  void OverLoad();

  bool isPhaseOn(Phase phase) const;
  void switchLamp(const LampWiring& lamp);
  void lightLamp(const LampWiring& lamp, bool lit);
  void lightLampsOf(Phase phase, bool lit);
  void breakPhaseOne(bool withClick);
  void makePhaseOne();
  void breakPhaseTwo(bool withClick);
  void makePhaseTwo();
  void powerPhaseOneLoads(bool powered);
  void clickBreakers(AudioClip* clip);
  float loadShare() const;

  // The counter runs at double precision: a float near ten thousand cannot take the few
  // thousandths of a unit a lamp adds per step without rounding them up or, higher up, away.
  double counterTotal_ = 0;
  float counterWritten_ = 0;  // the used_kWh last written, to notice a value set from outside
  bool counterSynced_ = false;
};

}  // namespace glowplug
