#include "media/media_types.h"

#include "engine/registry.h"

namespace glowplug {

void registerMediaTypes(Registry& registry) {
  (void)registry;  // each component is added here as it is built
}

}  // namespace glowplug
