/*
 * Forwards each draw to the engine's generator.
 */
#include "core/random_draws.h"

#include "engine/engine.h"

namespace glowplug {

float drawValue(Component& self) {
  return self.engine().random().value();
}

// The argument types pick the overload: 0 and 3 can give 0, 1 or 2, while 0.0f and 3.0f can also
// give 3.
int drawRange(Component& self, int min, int maxExclusive) {
  return self.engine().random().range(min, maxExclusive);
}

float drawRange(Component& self, float min, float maxInclusive) {
  return self.engine().random().range(min, maxInclusive);
}

}  // namespace glowplug
