/*
 * Converts 0..255 values to alphas and writes a clamped alpha into a material.
 */
#include "core/glass.h"

namespace glowplug {

void setGlassOpacity(Material* material, float alpha01) {
  if (material) material->color.a = mathf::clamp01(alpha01);
}

// Not clamped here: 51 gives 0.2, but 510 gives 2.
float alphaFrom255(float value) {
  return value / 255.0f;
}

}  // namespace glowplug
