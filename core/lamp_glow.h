// Lamp glow: a lamp, gauge scale, screen or backlight is lit by its material's "_EMISSION"
// keyword, usually together with a light. Materials are shared, so every object drawn with the
// material lights up together.
#pragma once

#include <string_view>

#include "engine/light.h"
#include "engine/material.h"

namespace glowplug {

inline constexpr std::string_view kEmissionKeyword = "_EMISSION";

// Lights or darkens `material`; nothing when it is null.
void setGlow(Material* material, bool lit);
// The glow and the light's enabled flag together; either may be null.
void setLamp(Material* material, Light* light, bool lit);

}  // namespace glowplug
