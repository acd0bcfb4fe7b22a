// A door turned by its handle: the handle (this component's object) and the door leaf swing
// together over one second, the leaf's collider off meanwhile. A locked door only rattles.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class SceneObject;

class AdvencedDoor : public Component {
  GLOWPLUG_COMPONENT(AdvencedDoor)

 public:
  bool isProtected = true;             // idle: accepts an operation
  bool isOpen = false;                 // target state of the door: open (set as it starts to move)
  AudioSource* audioSource = nullptr;  // plays the door's sounds
  bool isLock = false;                 // locked: a press only plays the locked sound
  float StopSoundTime = 0.8f;          // seconds from the closing press to the closing sound
  Vec3 handleVector;                   // handle turn rate, Euler degrees per second
  Vec3 doorVector;                     // door leaf turn rate, Euler degrees per second
  Collider* mesh = nullptr;            // the door's collider, off while the door moves
  SceneObject* door = nullptr;         // the door leaf
  AudioClip* Open = nullptr;           // opening
  AudioClip* Close = nullptr;          // shutting
  AudioClip* Lock = nullptr;           // rattle of a locked door

  static void reflect(Reflector<AdvencedDoor>& r);

  void onPhysicsStep() override;

  void OpenClose();
  void DoorLock();
  void Stop();
  void StopSound();

 private:
  void setCollider(bool enabled);
};

}  // namespace glowplug
