// Registers the menu and settings components.
#pragma once

namespace glowplug {
class Registry;

void registerMenusTypes(Registry& registry);
}  // namespace glowplug
