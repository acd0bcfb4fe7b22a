// One of the taxi's four doors: it swings open or shut over one second when the player works its
// handle, and its lock knob locks it. The component sits on the door leaf and sleeps between
// swings: it is enabled only for the second the leaf moves. A locked door stays shut, but an open
// door that is locked can still be closed.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class SceneObject;

class CarDoor : public Component {
  GLOWPLUG_COMPONENT(CarDoor)

 public:
  bool Protected = false;                  // the door is moving; further presses are ignored
  bool isLocked = false;                   // the door is locked
  bool OpenClose = false;                  // the door is open (or opening); the dome light reads it
  float OutDelayTime = 0.8f;               // s from the start of a close to the closing thud
  Vec3 DoorVector;                         // degrees per second; one second of swing opens it
  Vec3 LockHandleVector;                   // lock knob travel along its own axes (unlocking)
  SceneObject* LockHandle = nullptr;       // the lock knob
  AudioSource* doorAudioSource = nullptr;  // the door's sounds, one-shots
  AudioClip* DoorOpen = nullptr;           // opening
  AudioClip* DoorClose = nullptr;          // closing thud
  AudioClip* DoorLock = nullptr;           // lock click

  static void reflect(Reflector<CarDoor>& r);

  void onCreate() override;
  void onPhysicsStep() override;

  // The handle: opens a closed unlocked door, closes an open one.
  void OpenCloseDoor();
  // The lock knob: toggles the lock.
  void DoorLocked();
  // Own delayed calls: the end of a swing, and the thud of a closing door.
  void Stop();
  void CloseSound();
};

}  // namespace glowplug
