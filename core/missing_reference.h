// One message for a reference the scene data left empty, so a half-wired scene says what is
// missing instead of silently doing nothing.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/component.h"

namespace glowplug {

void reportMissingReference(const Component& component, std::string_view field,
                            std::string_view consequence);

// The same for each reference of a list of (reference, field name) that is empty.
void reportMissingReferences(const Component& component,
                             std::initializer_list<std::pair<const void*, const char*>> references,
                             std::string_view consequence);

}  // namespace glowplug
