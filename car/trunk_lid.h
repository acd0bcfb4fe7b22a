// The taxi's boot lid: it swings open or shut over one second. Shutting it latches it, so it
// opens again only after the boot release (`Locked`). The component sits on the lid and is
// enabled only for the second the lid moves.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class TrunkLid : public Component {
  GLOWPLUG_COMPONENT(TrunkLid)

 public:
  bool Protected = false;                      // the lid is moving; further presses are ignored
  bool OpenClose = false;                      // the lid is open (or opening)
  bool isLocked = false;                       // the lid is latched
  float OutDelayTime = 0.8f;                   // s from the start of a close to the closing thud
  Vec3 TrunkLidVector;                         // degrees per second; one second opens it fully
  AudioSource* trunkLidAudioSource = nullptr;  // the lid's sounds, one-shots
  AudioClip* LidOpen = nullptr;                // opening
  AudioClip* LidClose = nullptr;               // closing thud
  AudioClip* LidLock = nullptr;                // the release's click

  static void reflect(Reflector<TrunkLid>& r);

  void onCreate() override;
  void onPhysicsStep() override;

  // The lid's handle: opens or closes an unlatched lid.
  void OpenCloseTrunkLid();
  // The boot release: unlatches the lid.
  void Locked();
  // Own delayed calls: the end of a swing, and the thud of a closing lid.
  void Stop();
  void CloseSound();
};

}  // namespace glowplug
