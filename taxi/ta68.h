// An old telephone set that rings once, a set time after the scene starts, and plays a
// conversation in its earpiece. It is on its own: the dispatcher knows nothing of it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class TA68 : public Component {
  GLOWPLUG_COMPONENT(TA68)

 public:
  bool isPicked = false;           // the handset is lifted
  bool isStartToCall = false;      // the one call has been scheduled
  bool isInCall = false;           // the call came in and the handset has not been put down since
  float CallTimer = 0;             // seconds from start to the call
  float CallLength = 0;            // seconds the conversation lasts once the handset is at the ear
  SceneObject* HandSet = nullptr;  // the handset lying on the set
  SceneObject* PickedHandSet = nullptr;  // the handset in the player's hand
  SceneObject* SpeakerObject = nullptr;  // the earpiece; switching it on starts Speaker's clip
  SceneObject* RingingBells = nullptr;
  AudioSource* TelephoneSource = nullptr;  // the handset's own sounds
  AudioSource* Speaker = nullptr;          // the earpiece
  AudioClip* PickUpSound = nullptr;
  AudioClip* DialTone = nullptr;
  AudioClip* Conversation = nullptr;

  void onStart() override;
  void Call();
  void StopCall();
  void PickUpHandSet();

  static void reflect(Reflector<TA68>& r);

 private:
  void playInEarpiece(AudioClip* clip);
};

}  // namespace glowplug
