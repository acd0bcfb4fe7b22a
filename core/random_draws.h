// Random draws for components. All go through the engine's one generator, so a seed makes a run
// repeatable and scripts can queue the values the game will draw next.
#pragma once

#include "engine/component.h"

namespace glowplug {

// A value in [0, 1].
float drawValue(Component& self);
// An integer in [min, maxExclusive); min when the range is empty.
int drawRange(Component& self, int min, int maxExclusive);
// A float in [min, maxInclusive].
float drawRange(Component& self, float min, float maxInclusive);

}  // namespace glowplug
