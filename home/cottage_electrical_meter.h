// The cottage's electricity panel: one main breaker, the switches of the cottage lamp and of the
// garage lamps, the load in kilowatts, the consumption counter with its disk, pointer and five
// number drums, the meter's hum, and the overload trip that throws the main breaker a random
// 1 to 30 seconds after the load passes 2 kW. The component is enabled exactly while the main
// breaker is on, so its frame step runs only then.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Light;
class Material;

class CottageElectricalMeter : public Component {
  GLOWPLUG_COMPONENT(CottageElectricalMeter)

 public:
  bool MainIsOn = false;               // the main breaker is on
  bool Cottage = false;                // the cottage lamp's switch is on
  bool Garage = false;                 // the garage lamps' switch is on
  bool ProtectedOverload = false;      // an overload trip is armed; cleared by the breaker
  float TargetKw = 0;                  // present load, kW (1 cottage lamp, 2 garage lamps)
  float Angle0 = 0;                    // tenths drum position, turns (0 to 1)
  float Angle1 = 0;                    // units drum position, digits
  float Angle2 = 0;                    // tens drum position, digits
  float Angle3 = 0;                    // hundreds drum position, digits
  float Angle4 = 0;                    // thousands drum position, digits
  float PointerAngle = 0;              // pointer angle, degrees
  float DiskAngle = 0;                 // disk angle, degrees
  float OverloadDelayTime = 0;         // delay drawn for the last armed trip, seconds
  float UsedKwh = 2402.2f;             // the counter reading, kWh
  SceneObject* Disk = nullptr;         // the meter's disk
  SceneObject* RPM_Pointer = nullptr;  // the meter's pointer
  SceneObject* Kw0 = nullptr;          // number drum of the tenths
  SceneObject* Kw1 = nullptr;          // number drum of the units
  SceneObject* Kw2 = nullptr;          // number drum of the tens
  SceneObject* Kw3 = nullptr;          // number drum of the hundreds
  SceneObject* Kw4 = nullptr;          // number drum of the thousands
  SceneObject* Breaker = nullptr;      // the main breaker's handle
  SceneObject* Switch1 = nullptr;      // toggle of the cottage lamp's switch
  SceneObject* Switch2 = nullptr;      // toggle of the garage lamps' switch
  Material* CottageLight = nullptr;    // glowing material of the cottage lamp
  Material* GarageLight = nullptr;     // glowing material of the garage lamps
  Light* Light1 = nullptr;             // the cottage lamp
  Light* Light2 = nullptr;             // the first garage lamp
  Light* Light3 = nullptr;             // the second garage lamp
  AudioSource* breaker = nullptr;      // click source of the breaker
  AudioSource* switch1 = nullptr;      // click source of the cottage lamp's switch
  AudioSource* switch2 = nullptr;      // click source of the garage lamps' switch
  AudioSource* Idle = nullptr;         // the meter's hum
  AudioClip* On = nullptr;             // click going on
  AudioClip* Off = nullptr;            // click going off
  AudioClip* Overload = nullptr;       // the sound of an overload trip

  static void reflect(Reflector<CottageElectricalMeter>& r);

  void onFrame() override;

  void CircruitBreaker();
  void Light1Enabler();
  void Light2Enabler();
  // The counter step: drum, pointer and disk positions from the reading.
  void UpdateTransforms();

 private:
  // The frame step's stages, in order.
  void UpdateKilloWatts();
  void isOverloaded();
  void UpdateSound();
  // Delayed self-call: the overload trip throws the main breaker.
  void Overloaded();

  void lightCottage(bool lit);
  void lightGarage(bool lit);
  double counterReading();

  // The reading runs at double precision: near 2400 kWh a float's step (about 0.00024) is as
  // large as what one frame of a lamp adds, so a float total would round each frame's share
  // badly and, higher up the dial, stop counting.
  double counterTotal_ = 0;
  float counterWritten_ = 0;  // the UsedKwh last written, to notice a value set from outside
  bool counterSynced_ = false;
};

}  // namespace glowplug
