// The taxi's bonnet: latched until the release lever inside the car is pulled, which pops it up
// half open; then it swings open or shut over one second, and shutting it takes back the pop-up
// and latches it again. The component sits on the bonnet and is enabled only for the second the
// bonnet moves.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class SceneObject;

class HoodLid : public Component {
  GLOWPLUG_COMPONENT(HoodLid)

 public:
  bool isProtected = false;           // the bonnet is moving; further presses are ignored
  bool isLocked = true;               // the bonnet is latched
  bool isOpen = false;                // the bonnet is open (or opening)
  float DelayAudioTime = 0.9f;        // s from the start of a close to the closing thud
  Vec3 LockHandleVector;              // degrees the release lever turns when pulled
  Vec3 HalfOpenHoodVector;            // degrees the bonnet pops up when released
  Vec3 HoodVector;                    // degrees per second while opening
  SceneObject* Lock = nullptr;        // the release lever
  AudioClip* HoodLock = nullptr;      // release click
  AudioClip* HoodOpen = nullptr;      // opening
  AudioClip* HoodClose = nullptr;     // closing thud
  AudioSource* HoodSource = nullptr;  // the bonnet's sounds, one-shots

  static void reflect(Reflector<HoodLid>& r);

  void onCreate() override;
  void onPhysicsStep() override;

  // The release lever: unlatches the bonnet, which pops up.
  void LockOff();
  // The bonnet itself: opens or closes it once released.
  void OpenClose();
  // Own delayed calls: the end of a swing, the thud of a closing bonnet and the lever springing
  // back.
  void Stop();
  void CloseSound();
  void LockDown();
};

}  // namespace glowplug
