// Registers the physics components (bodies, colliders, character controller, wheels).
#pragma once

namespace glowplug {

class Registry;

void registerPhysicsTypes(Registry& registry);

}  // namespace glowplug
