// Draws its object with a list of materials. The materials are shared scene assets: a renderer
// only refers to them.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/registry.h"

namespace glowplug {

class Renderer : public Component {
  GLOWPLUG_COMPONENT(Renderer)

 public:
  std::vector<Material*> materials;  // one per sub-mesh, in mesh order

  // The first material; nullptr when there is none.
  Material* material() const { return materials.empty() ? nullptr : materials.front(); }

  static void reflect(Reflector<Renderer>& r) { r.field("materials", &Renderer::materials); }
};

}  // namespace glowplug
