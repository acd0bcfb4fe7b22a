#include "player/fixed_touch_field.h"

#include <cstddef>

#include "engine/engine.h"

namespace glowplug {

void FixedTouchField::onPointerDown(const PointerEvent& event) {
  Pressed = true;
  PointerId = event.pointerId;
  PointerOld = event.position;
}

void FixedTouchField::onPointerUp(const PointerEvent& /*event*/) {
  Pressed = false;
}

void FixedTouchField::onFrame() {
  if (!Pressed) {
    TouchDist = {0, 0};
    return;
  }
  const Vec2 p = pointerPosition();
  TouchDist = p - PointerOld;
  PointerOld = p;
}

// The pointer id is used as an index into the current touches; the mouse (id -1) and a finger
// whose id runs past the touch count fall back to the mouse position.
Vec2 FixedTouchField::pointerPosition() const {
  const Input& input = engine().input();
  const auto& touches = input.touches();
  if (PointerId >= 0 && static_cast<size_t>(PointerId) < touches.size()) {
    return touches[static_cast<size_t>(PointerId)].position;
  }
  return input.mousePosition;
}

void FixedTouchField::reflect(Reflector<FixedTouchField>& r) {
  r.hidden("TouchDist", &FixedTouchField::TouchDist)
      .hidden("PointerOld", &FixedTouchField::PointerOld)
      .hidden("PointerId", &FixedTouchField::PointerId)
      .hidden("Pressed", &FixedTouchField::Pressed);
}

}  // namespace glowplug
