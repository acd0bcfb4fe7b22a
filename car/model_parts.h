// Null-safe poses of the car's model parts (needles, levers, wipers, the engine block): scene
// data may leave a part unset, and the car then simply does not show that part moving.
#pragma once

#include "engine/math.h"
#include "engine/scene_object.h"

namespace glowplug {

inline void setLocalAngles(SceneObject* part, Vec3 degrees) {
  if (part) part->setLocalEulerAngles(degrees);
}

}  // namespace glowplug
