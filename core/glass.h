// Glass opacity: frost and fog on a window are drawn through the alpha of the glass material's
// colour.
#pragma once

#include "engine/material.h"

namespace glowplug {

// Sets the alpha of `material`'s colour to `alpha01`, kept within 0..1; nothing when null.
void setGlassOpacity(Material* material, float alpha01);
// Scene values written on the 0..255 scale, as a 0..1 alpha.
float alphaFrom255(float value);

}  // namespace glowplug
