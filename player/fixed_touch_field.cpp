#include "player/fixed_touch_field.h"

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

// The looking finger is found by its own id: its place in the touch list shifts whenever a finger
// that went down before it lifts, and reading another finger's place makes the view jump. The
// mouse (a negative id) reads the mouse; a finger already gone from the list stands still.
Vec2 FixedTouchField::pointerPosition() const {
  const Input& input = engine().input();
  if (PointerId < 0) return input.mousePosition;
  for (const Input::Touch& touch : input.touches()) {
    if (touch.fingerId == PointerId) return touch.position;
  }
  return PointerOld;
}

void FixedTouchField::reflect(Reflector<FixedTouchField>& r) {
  r.hidden("TouchDist", &FixedTouchField::TouchDist)
      .hidden("PointerOld", &FixedTouchField::PointerOld)
      .hidden("PointerId", &FixedTouchField::PointerId)
      .hidden("Pressed", &FixedTouchField::Pressed);
}

}  // namespace glowplug
