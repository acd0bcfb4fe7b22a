#include "core/timed_mover.h"

namespace glowplug {

void openMoveWindow(Component& mover, std::string_view stopOp, double seconds) {
  mover.setEnabled(true);
  mover.schedule(stopOp, seconds);
}

void closeMoveWindow(Component& mover, bool& isProtected) {
  mover.setEnabled(false);
  isProtected = true;
}

void turnStep(SceneObject& part, Vec3 degreesPerSecond, bool forwards, float dt) {
  part.rotate(degreesPerSecond * (forwards ? dt : -dt));
}

void moveStep(SceneObject& part, Vec3 unitsPerSecond, bool forwards, float dt) {
  part.translate(unitsPerSecond * (forwards ? dt : -dt));
}

}  // namespace glowplug
