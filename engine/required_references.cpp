/*
 * Lists required references that are still empty, walking the scene's ordered components, a list
 * that stays empty until finishLoading has run.
 */
#include "engine/required_references.h"

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

std::vector<std::string> unsetRequiredReferences(const Scene& scene) {
  std::vector<std::string> lines;
  for (const Component* component : scene.components()) {
    for (const FieldInfo& field : component->type().fields) {
      // requiredFor is tested first: required() sets it only where isUnset exists, and calling an
      // empty std::function throws.
      if (field.requiredFor.empty() || !field.isUnset(*component)) continue;
      lines.push_back(component->object().path() + "#" + component->type().name + ": " +
                      field.name + " is not set; " + field.requiredFor);
    }
  }
  return lines;
}

}  // namespace glowplug
