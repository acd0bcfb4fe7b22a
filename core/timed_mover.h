// The timed mover behind doors, lids, drawers, curtains, the fridge door and valve wheels: the
// moving component is enabled only for a window (one second) after each accepted operation, its
// physics step moves the part by a configured rate while enabled, and its stop operation
// disables it again and re-arms the lockout. The part so travels exactly one window's worth.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene_object.h"

namespace glowplug {

// Opens the window: enables `mover` (so its physics step runs) and schedules its `Stop`
// operation after `seconds`: `openMoveWindow<&CarDoor::Stop>(*this)`.
template <auto Stop>
void openMoveWindow(Component& mover, double seconds = 1.0) {
  mover.setEnabled(true);
  mover.schedule<Stop>(seconds);
}
// Closes the window from the stop operation: disables `mover` and sets `isProtected` again.
void closeMoveWindow(Component& mover, bool& isProtected);

// One step of turning: `part` turns about its own axes at ±degreesPerSecond for dt seconds, about
// the fixed own axis along the rate, so a backward step exactly undoes a forward one of the same
// dt and a window's steps add up to one turn whatever their dts.
void turnStep(SceneObject& part, Vec3 degreesPerSecond, bool forwards, float dt);
// One step of sliding: `part` moves along its own axes by ±unitsPerSecond × dt.
void moveStep(SceneObject& part, Vec3 unitsPerSecond, bool forwards, float dt);

}  // namespace glowplug
