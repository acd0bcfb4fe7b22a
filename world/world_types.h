// Registers the world-and-ambience components: the town's clock.
#pragma once

namespace glowplug {
class Registry;

void registerWorldTypes(Registry& registry);
}  // namespace glowplug
