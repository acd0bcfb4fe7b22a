// The flat's fridge: a door that swings open or shut over one second, with the interior lamp
// that lights while the door is open and the flat's phase one has power. The panel switches the
// fridge's hum and counts its load.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class FlatElectricalMeter;
class Light;
class Material;

class Fridge : public Component {
  GLOWPLUG_COMPONENT(Fridge)

 public:
  bool isProtected = true;  // the door is idle and accepts an operation
  bool isOpen = false;      // target state of the door: open (set as it starts to move)
  float CloseDelay = 0;     // seconds from the operation to the closing sound
  float OpenDelay = 0;      // seconds from the operation to the opening sound
  FlatElectricalMeter* meter = nullptr;  // the flat's panel
  Vec3 doorRot;                          // door turn rate, Euler degrees per second
  Collider* _collider = nullptr;         // the door's collider, off while the door moves
  Light* FridgeLight = nullptr;          // the interior lamp
  Material* LightMat = nullptr;          // the interior lamp's glowing material
  AudioSource* doorSource = nullptr;     // plays the door sounds
  AudioClip* Open = nullptr;             // door opening
  AudioClip* Close = nullptr;            // door shutting

  static void reflect(Reflector<Fridge>& r);

  void onPhysicsStep() override;

  void Open_Close();
  void Stop();
  void OpenSound();
  void CloseSound();

 private:
  bool hasPower() const;
};

}  // namespace glowplug
