// The references a scene left unset although a component's type says they are required, so a
// half-wired scene says what is missing, once, instead of silently doing nothing.
#pragma once

#include <string>
#include <vector>

namespace glowplug {

class Scene;

// One line per unset required reference, in scene order and then declaration order:
// "Flat/Kitchen/Stove#GasStove: Flame is not set; the flame never shows".
std::vector<std::string> unsetRequiredReferences(const Scene& scene);

}  // namespace glowplug
