// Carried objects: picking something up parents it to the player's hand, so an object counts as
// held while it has a parent. Loose objects of the game live at the scene's top level.
#pragma once

#include "engine/scene_object.h"

namespace glowplug {

inline bool isCarried(const SceneObject& object) {
  return object.parent() != nullptr;
}

}  // namespace glowplug
