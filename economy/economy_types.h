// Registers the balance, advertising, shop, mounting-point and fuel-station components.
#pragma once

namespace glowplug {
class Registry;

void registerEconomyTypes(Registry& registry);
}  // namespace glowplug
