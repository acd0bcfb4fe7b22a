// The moving parts of the electricity meters: the counter's drums, the disk and the pointers are
// set to an angle each frame rather than turned by a step, so a reading written from outside
// shows at once.
#pragma once

#include "engine/math.h"
#include "engine/scene_object.h"

namespace glowplug {

// Sets `part`'s local Euler angles (degrees); a part the scene left out is skipped.
inline void setRotation(SceneObject* part, Vec3 euler) {
  if (part) part->setLocalEulerAngles(euler);
}

}  // namespace glowplug
