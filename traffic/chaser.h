// A trigger volume on the road that sets one traffic driver chasing when the player's car drives
// into it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class TrafficAI;

class Chaser : public Component {
  GLOWPLUG_COMPONENT(Chaser)

 public:
  std::string NameOfVictim = "Car";    // tag of the body that starts the chase
  TrafficAI* TrafficScript = nullptr;  // the driver that is set chasing

  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflector<Chaser>& r);
};

}  // namespace glowplug
