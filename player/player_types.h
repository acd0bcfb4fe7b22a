// Registers the player's components: the interaction markers and ray, carrying, walking, looking
// and zooming.
#pragma once

namespace glowplug {

class Registry;

void registerPlayerTypes(Registry& registry);

}  // namespace glowplug
