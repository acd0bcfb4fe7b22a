// One message for something a component needs that no required reference covers: a part it
// looks up on its own object, a name it matches by, a reference only some uses need. A reference
// every scene must set is marked `.required` in reflect instead, and the engine reports it.
#pragma once

#include <string_view>

#include "engine/component.h"

namespace glowplug {

void reportMissingReference(const Component& component, std::string_view field,
                            std::string_view consequence);

}  // namespace glowplug
