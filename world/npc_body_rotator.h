// A standing figure by the road turns its body to face a car, about the vertical only: however
// high or low the car is, the figure never leans.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class NPCBodyRotator : public Component {
  GLOWPLUG_COMPONENT(NPCBodyRotator)

 public:
  SceneObject* CarTransform = nullptr;  // the car the figure faces

  void onPhysicsStep() override;

  static void reflect(Reflector<NPCBodyRotator>& r);
};

}  // namespace glowplug
