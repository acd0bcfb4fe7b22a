// Registers the components of the flat's and the cottage's electrics, water, gas and furniture.
#pragma once

namespace glowplug {
class Registry;

void registerHomeTypes(Registry& registry);
}  // namespace glowplug
