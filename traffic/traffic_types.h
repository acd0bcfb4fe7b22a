// Registers the traffic components: waypoint cars, traffic drivers and the trafficker.
#pragma once

namespace glowplug {
class Registry;

void registerTrafficTypes(Registry& registry);
}  // namespace glowplug
