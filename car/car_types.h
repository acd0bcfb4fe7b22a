// Registers the taxi's components: the powertrain and the driver's seat.
#pragma once

namespace glowplug {

class Registry;

void registerCarTypes(Registry& registry);

}  // namespace glowplug
