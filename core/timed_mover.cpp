#include "core/timed_mover.h"

namespace glowplug {

void closeMoveWindow(Component& mover, bool& isProtected) {
  mover.setEnabled(false);
  isProtected = true;
}

// The rate is an angular velocity about the part's own axes: a turn about the one fixed axis
// along the rate, at the rate's length in degrees per second. Every step then turns about the
// same axis, whatever its dt, so steps add up like plain angles and a backward step is the exact
// inverse of a forward one (the same turn negated; negated Euler angles are a different turn for
// a rate about several axes and would leave a door askew after every open and close). For a rate
// about one axis this is the same turn as Euler angles of rate × dt.
void turnStep(SceneObject& part, Vec3 degreesPerSecond, bool forwards, float dt) {
  const float degrees = degreesPerSecond.length() * (forwards ? dt : -dt);
  const Quat step = Quat::angleAxis(degrees, degreesPerSecond);
  part.setLocalRotation((part.localRotation() * step).normalized());
}

void moveStep(SceneObject& part, Vec3 unitsPerSecond, bool forwards, float dt) {
  part.translate(unitsPerSecond * (forwards ? dt : -dt));
}

}  // namespace glowplug
