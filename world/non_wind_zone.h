// A place sheltered from the wind (inside the cottage): the wind sound drops while the player is
// in the zone's trigger volume and comes back up when the player leaves.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioSource;

class NonWindZone : public Component {
  GLOWPLUG_COMPONENT(NonWindZone)

 public:
  float MaxVol = 0.7f;                 // wind volume outside the zone, 0 to 1
  float MinVol = 0.15f;                // wind volume inside the zone, 0 to 1
  std::string Tag = "Player";          // tag of the body that is sheltered
  AudioSource* audioSource = nullptr;  // the wind sound

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<NonWindZone>& r);

 private:
  void setWindVolume(float volume);
};

}  // namespace glowplug
