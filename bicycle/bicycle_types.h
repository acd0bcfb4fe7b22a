// Registers the bicycle's components.
#pragma once

namespace glowplug {
class Registry;

void registerBicycleTypes(Registry& registry);
}  // namespace glowplug
