// The flat's plumbing: the main valve, the toilet's supply valve and flush handle, the bath mixer
// (cold and hot taps and the tap/shower diverter) and the kitchen mixer (cold and hot taps).
// Running water is four stream objects, active while water runs there. All valves share one
// one-second lockout; the flush handle has its own, as long as a flush.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class WaterSupply : public Component {
  GLOWPLUG_COMPONENT(WaterSupply)

 public:
  bool isProtected = true;      // the valves accept an operation (false during the 1 s lockout)
  bool isProtected2 = true;     // the flush handle accepts a press (false during the 3 s flush)
  bool isOn = false;            // the main valve is open
  bool ToiletOn = false;        // the toilet's supply valve is open
  bool BathRoomCold = false;    // the bath mixer's cold tap is open
  bool BathRoomHot = false;     // the bath mixer's hot tap is open
  bool BathRoomShower = false;  // the diverter is on the shower (false: on the bath tap)
  bool KitchenCold = false;     // the kitchen mixer's cold tap is open
  bool KitchenHot = false;      // the kitchen mixer's hot tap is open
  SceneObject* MainValve = nullptr;                // the main valve's handle
  SceneObject* toiletValve = nullptr;              // the toilet supply valve's handle
  SceneObject* ToiletHandle = nullptr;             // the flush handle, pressed down along its own Y
  SceneObject* BR_cold = nullptr;                  // the bath mixer's cold tap
  SceneObject* BR_hot = nullptr;                   // the bath mixer's hot tap
  SceneObject* BR_shower = nullptr;                // the bath mixer's diverter
  SceneObject* KT_cold = nullptr;                  // the kitchen mixer's cold tap
  SceneObject* KT_hot = nullptr;                   // the kitchen mixer's hot tap
  SceneObject* BathRoomParticle = nullptr;         // water from the bath tap
  SceneObject* BatrhRoomShowerParticle = nullptr;  // water from the shower
  SceneObject* KithenSinkParticle = nullptr;       // water from the kitchen tap
  SceneObject* toiletParticle = nullptr;           // water in the toilet during a flush
  AudioSource* mainV = nullptr;                    // click of the main valve
  AudioSource* toilet_v = nullptr;                 // click of the toilet supply valve
  AudioSource* brCold_v = nullptr;                 // click of the bath's cold tap
  AudioSource* brHot_v = nullptr;                  // click of the bath's hot tap
  AudioSource* brShower_v = nullptr;               // click of the diverter
  AudioSource* ktCold_v = nullptr;                 // click of the kitchen's cold tap
  AudioSource* ktHot_v = nullptr;                  // click of the kitchen's hot tap
  AudioSource* toilet = nullptr;                   // the toilet's flush sound
  AudioClip* valve = nullptr;                      // the valve click, shared by all valves
  AudioClip* toiletFlash = nullptr;                // the flush

  static void reflect(Reflector<WaterSupply>& r);

  void TurnOn();
  void toilet_valve();
  void Toilet();
  void BathCold();
  void BathHot();
  void BathShower();
  void kCold();
  void kHot();

 private:
  // Delayed self-calls: the end of the valve lockout and the end of a flush.
  void StopThis();
  void ToiletIsFull();

  // The shared valve step: takes the lockout, flips `flag`, clicks on `source` and turns
  // `handle` by `openTurn` (or back by it when closing). False when the lockout refused it.
  bool operateValve(bool& flag, SceneObject* handle, AudioSource* source, Vec3 openTurn);
  void applyBathWater();
  void applyKitchenWater();
  void stopToiletWater();
  void stopAllWater();
  void moveHandle(float metres);
};

}  // namespace glowplug
