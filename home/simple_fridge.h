// A fridge with its own lamp, for houses without the flat's panel: the door (this component's
// object) swings over one second with its collider off, and the lamp is lit while it is open.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class Light;

class SimpleFridge : public Component {
  GLOWPLUG_COMPONENT(SimpleFridge)

 public:
  bool isProtected = true;            // idle: accepts an operation
  bool isOpen = false;                // target state of the door: open (set as it starts to move)
  float OpenDelay = 0;                // seconds from the opening press to the opening sound
  float CloseDelay = 0;               // seconds from the closing press to the closing sound
  Vec3 doorRot;                       // door turn rate, Euler degrees per second
  Collider* _BoxColl = nullptr;       // box collider of the door, off while the door moves
  Light* FridgeLight = nullptr;       // the interior lamp
  AudioSource* MainSource = nullptr;  // plays the door sounds
  AudioClip* Open = nullptr;          // door opening
  AudioClip* Close = nullptr;         // door shutting

  static void reflect(Reflector<SimpleFridge>& r);

  void onPhysicsStep() override;

  void Open_Close();
  void Stop();
  void OpenSound();
  void CloseSound();
};

}  // namespace glowplug
