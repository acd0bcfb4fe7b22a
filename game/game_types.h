// Registers every game component type of every subsystem.
#pragma once

namespace glowplug {
class Registry;

void registerGameTypes(Registry& registry);
// The engine's types and the game's: what a scene of this game may use.
void registerAllTypes(Registry& registry);
}  // namespace glowplug
