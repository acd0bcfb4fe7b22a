// A curtain that gathers: over one second its width factor `pos` falls (opening) or rises
// (closing) by `CurtainScale`, and the object's local scale follows as (pos, 1, 1).
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class AdvencedCurtain : public Component {
  GLOWPLUG_COMPONENT(AdvencedCurtain)

 public:
  bool isProtected = true;             // idle: accepts an operation
  bool isOpen = false;                 // target state: gathered (set as it starts to move)
  float pos = 1;                       // width factor of the curtain (its local X scale)
  float CurtainScale = 0;              // change of pos per second
  AudioSource* audioSource = nullptr;  // plays the curtain's sounds
  AudioClip* Open = nullptr;           // gathering
  AudioClip* Close = nullptr;          // drawing across

  static void reflect(Reflector<AdvencedCurtain>& r);

  void onPhysicsStep() override;

  void ScaleUp();
  void StopThis();
};

}  // namespace glowplug
