// The plumbing of the simpler house: a flush button and three taps (bathroom sink, shower,
// kitchen sink). Each tap switches its own water stream at once; there is no main valve and no
// lockout on the taps. A flush lasts as long as the cistern takes to refill.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class SimpleWaterSupply : public Component {
  GLOWPLUG_COMPONENT(SimpleWaterSupply)

 public:
  bool ToiletFlush = false;            // a flush is running
  bool BathSinkWater = false;          // the bathroom sink runs
  bool ShowerWater = false;            // the shower runs
  bool KitchenSinkWater = false;       // the kitchen sink runs
  float ToiletRefill = 0;              // seconds a flush lasts (the cistern's refill time)
  Vec3 ToiletKnob;                     // move of the flush button when pressed, metres, own axes
  Vec3 TapVec;                         // turn of a sink tap when opened, Euler degrees; both sinks
  Vec3 TapVec2;                        // turn of the shower tap when opened, Euler degrees
  SceneObject* Toilet_Knob = nullptr;  // the flush button
  SceneObject* BathSink_Knob = nullptr;      // the bathroom sink's tap handle
  SceneObject* Shower_Knob = nullptr;        // the shower's tap handle
  SceneObject* KitchenSink_Knob = nullptr;   // the kitchen sink's tap handle
  SceneObject* Toilet_Water = nullptr;       // water in the toilet during a flush
  SceneObject* SinkBath_Water = nullptr;     // water from the bathroom sink's tap
  SceneObject* Shower_Water = nullptr;       // water from the shower
  SceneObject* SinkKitchen_Water = nullptr;  // water from the kitchen sink's tap
  AudioClip* ValveSound = nullptr;           // tap click
  AudioSource* MainSource = nullptr;         // plays the clicks

  static void reflect(Reflector<SimpleWaterSupply>& r);

  void FlushTheToilet();
  void SinkBathroomTap();
  void ShowerTap();
  void SinkKitchenTap();

 private:
  // Delayed self-call: the cistern is full again and the flush is over.
  void ToiletFull();

  // Flips `running`, shows or hides `water`, clicks and turns `knob` by `openTurn` (or back).
  void switchTap(bool& running, SceneObject* water, SceneObject* knob, Vec3 openTurn);
};

}  // namespace glowplug
