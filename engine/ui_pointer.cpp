/*
 * Turns a pointer id into its present position: negative ids read the mouse, others search the
 * current touches.
 */
#include "engine/ui_pointer.h"

namespace glowplug {

std::optional<Vec2> pointerPosition(const Input& input, int pointerId) {
  if (pointerId < 0) return input.mousePosition;
  for (const Input::Touch& t : input.touches()) {
    if (t.fingerId == pointerId) return t.position;
  }
  return std::nullopt;
}

}  // namespace glowplug
