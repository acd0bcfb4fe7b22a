// Registers the components of the radios, television sets and the car's cassette player.
#pragma once

namespace glowplug {
class Registry;

void registerMediaTypes(Registry& registry);
}  // namespace glowplug
