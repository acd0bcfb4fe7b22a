// A plain door: the leaf (this component's object) swings over one second with its collider off
// meanwhile. A locked door only rattles; the fuel station's shop door is locked this way.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;

class SingleDoor : public Component {
  GLOWPLUG_COMPONENT(SingleDoor)

 public:
  bool isProtected = true;             // idle: accepts an operation
  bool isOpen = false;                 // target state of the door: open (set as it starts to move)
  AudioSource* audioSource = nullptr;  // plays the door's sounds
  bool isLock = false;                 // locked: a press only plays the locked sound
  bool isBoxCollider = false;          // the door's collider is BoxColl (true) or mesh (false)
  Vec3 rotateVector;                   // leaf turn rate, Euler degrees per second
  Collider* mesh = nullptr;            // mesh collider of the door
  Collider* BoxColl = nullptr;         // box collider of the door
  AudioClip* Open = nullptr;           // opening
  AudioClip* Close = nullptr;          // shutting
  AudioClip* Lock = nullptr;           // rattle of a locked door
  float StopDelayTime = 0.8f;          // seconds from the closing press to the closing sound
  float StartDelayTime = 0;            // seconds from the opening press to the opening sound

  static void reflect(Reflector<SingleDoor>& r);

  void onPhysicsStep() override;

  void OpenClose();
  void DoorLock();
  void Stop();
  void StartSound();
  void StopSound();

 private:
  void setCollider(bool enabled);
};

}  // namespace glowplug
