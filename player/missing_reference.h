// One message for a reference the scene data left empty, so a half-wired scene says what is
// missing instead of silently doing nothing.
#pragma once

#include <string_view>

#include "engine/component.h"

namespace glowplug {

void reportMissingReference(const Component& component, std::string_view field,
                            std::string_view consequence);

}  // namespace glowplug
