#include "engine/registry.h"

namespace glowplug {

void registerEngineTypes(Registry& /*registry*/) {}

}  // namespace glowplug
