// Registers the balance, advertising and shop components.
#pragma once

namespace glowplug {
class Registry;

void registerEconomyTypes(Registry& registry);
}  // namespace glowplug
