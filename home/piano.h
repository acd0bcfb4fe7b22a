// A piano that plays one of its tunes, drawn at random, when touched; it ignores touches for
// five seconds after each.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class Piano : public Component {
  GLOWPLUG_COMPONENT(Piano)

 public:
  bool isProtected = true;             // accepts a touch
  AudioSource* audioSource = nullptr;  // plays the tunes
  std::vector<AudioClip*> clips;       // the tunes, drawn with equal chance

  static void reflect(Reflector<Piano>& r);

  void isPlaying();
  void isStop();
};

}  // namespace glowplug
