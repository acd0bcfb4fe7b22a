// The ground of a location. The trees setting switches its trees and foliage off on slow phones.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Terrain : public Component {
  GLOWPLUG_COMPONENT(Terrain)

 public:
  bool drawTreesAndFoliage = true;  // trees and grass are drawn
  Vec3 size{500, 50, 500};          // extent for drawing, metres: width, height, length

  static void reflect(Reflector<Terrain>& r) {
    r.field("drawTreesAndFoliage", &Terrain::drawTreesAndFoliage).field("size", &Terrain::size);
  }
};

}  // namespace glowplug
