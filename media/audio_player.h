// Plays one clip on request, at most once every DelayTime seconds: a press in between is ignored.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class AudioPlayer : public Component {
  GLOWPLUG_COMPONENT(AudioPlayer)

 public:
  bool isProtected = true;             // ready to play
  float DelayTime = 1;                 // s before it plays again
  AudioSource* audioSource = nullptr;  // plays the clip as a one-shot
  AudioClip* clip = nullptr;           // what it plays

  static void reflect(Reflector<AudioPlayer>& r);

  void PlayAudio();

 private:
  // Own delayed call, DelayTime after a play: ready again.
  void Stop();
};

}  // namespace glowplug
