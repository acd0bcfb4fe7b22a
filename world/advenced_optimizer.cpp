/*
 * Tagged bodies entering or leaving the trigger both go through one routine that switches the two
 * lists, so leaving undoes exactly what entering did. No work is done at start or per step, so
 * until the first such event the contents stay as the scene set them.
 */
#include "world/advenced_optimizer.h"

#include "core/scene_helpers.h"
#include "engine/physics/collider.h"
#include "engine/renderer.h"
#include "engine/scene_object.h"

namespace glowplug {

void AdvencedOptimizer::reflect(Reflector<AdvencedOptimizer>& r) {
  r.hidden("LenthOfObjects", &AdvencedOptimizer::LenthOfObjects)
      .hidden("LenthOfMeshes", &AdvencedOptimizer::LenthOfMeshes)
      .field("TagName", &AdvencedOptimizer::TagName)
      .field("Objects", &AdvencedOptimizer::Objects)
      .field("Meshes", &AdvencedOptimizer::Meshes);
}

void AdvencedOptimizer::onTriggerEnter(Collider& other) {
  if (other.object().tag() == TagName) showContents(true);
}

void AdvencedOptimizer::onTriggerExit(Collider& other) {
  if (other.object().tag() == TagName) showContents(false);
}

// The objects first, then the meshes.
void AdvencedOptimizer::showContents(bool shown) {
  // The size is read once, so the list must not shrink during the pass.
  const int objectCount = static_cast<int>(Objects.size());
  for (LenthOfObjects = 0; LenthOfObjects < objectCount; ++LenthOfObjects) {
    setActive(Objects[static_cast<size_t>(LenthOfObjects)], shown);
  }
  const int meshCount = static_cast<int>(Meshes.size());
  for (LenthOfMeshes = 0; LenthOfMeshes < meshCount; ++LenthOfMeshes) {
    // A null entry is skipped and the meshes after it are still switched.
    if (Renderer* mesh = Meshes[static_cast<size_t>(LenthOfMeshes)]) mesh->setEnabled(shown);
  }
}

}  // namespace glowplug
