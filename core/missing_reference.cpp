/*
 * Builds one log line in the form `path#Type: field is not set; consequence`, so the message
 * points at both the object and the component on it.
 */
#include "core/missing_reference.h"

#include <string>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene_object.h"

namespace glowplug {

void reportMissingReference(const Component& component, std::string_view field,
                            std::string_view consequence) {
  component.engine().log(component.object().path() + "#" + component.type().name + ": " +
                         std::string(field) + " is not set; " + std::string(consequence));
}

}  // namespace glowplug
