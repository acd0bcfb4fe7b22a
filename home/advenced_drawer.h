// A drawer: this component's object slides out or in over one second.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class AdvencedDrawer : public Component {
  GLOWPLUG_COMPONENT(AdvencedDrawer)

 public:
  bool isProtected = true;             // idle: accepts an operation
  bool isOpen = false;                 // target state: out (set as it starts to move)
  float StartDelayTime = 0;            // seconds from the opening press to the opening sound
  float StopDelayTime = 0;             // seconds from the closing press to the closing sound
  Vec3 DrawerPos;                      // slide rate along its own axes, units per second
  AudioSource* audioSource = nullptr;  // plays the drawer's sounds
  AudioClip* Open = nullptr;           // sliding out
  AudioClip* Close = nullptr;          // sliding in

  static void reflect(Reflector<AdvencedDrawer>& r);

  void onPhysicsStep() override;

  void CloseOpen();
  void Stop();
  void PlaySound1();
  void PlaySound2();
};

}  // namespace glowplug
