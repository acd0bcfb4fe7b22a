/*
 * Turns presses on on-screen widgets into values of named input axes. A button holds its axis at a
 * fixed value while at least one pointer is on it; a joystick follows the one pointer that grabbed
 * it, reading its position in onFrame(). Both set their axes back to zero on release or when
 * disabled while held.
 */
#include "engine/ui_axis_controls.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui_pointer.h"

namespace glowplug {

// ---- AxisButton ----

void AxisButton::reflect(Reflector<AxisButton>& r) {
  r.base<UIElement>();
  r.field("axisName", &AxisButton::axisName).field("value", &AxisButton::value);
}

void AxisButton::onPointerDown(const PointerEvent& event) {
  if (std::find(heldBy_.begin(), heldBy_.end(), event.pointerId) == heldBy_.end()) {
    heldBy_.push_back(event.pointerId);
  }
  engine().input().setAxis(axisName, value);
}

void AxisButton::onPointerUp(const PointerEvent& event) {
  std::erase(heldBy_, event.pointerId);
  // With two fingers on the button, lifting one leaves the axis held.
  if (heldBy_.empty()) engine().input().setAxis(axisName, 0);
}

// Hidden under a finger (the layout switched): the axis must not stay stuck at the held value.
void AxisButton::onDisable() {
  // An idle button leaves the axis alone, as another control may be driving it.
  if (heldBy_.empty()) return;
  heldBy_.clear();
  engine().input().setAxis(axisName, 0);
}

// ---- Joystick ----

void Joystick::reflect(Reflector<Joystick>& r) {
  r.base<UIElement>();
  r.field("horizontalAxis", &Joystick::horizontalAxis)
      .field("verticalAxis", &Joystick::verticalAxis)
      .field("radius", &Joystick::radius);
}

void Joystick::feed(Vec2 pointer) {
  Vec2 a = (pointer - origin_) / std::max(radius, mathf::kEpsilon);
  const float length = a.length();
  // Limits the length but keeps the direction: with radius 100, a drag of (120, 160) gives (1.2,
  // 1.6), length 2, and so (0.6, 0.8).
  if (length > 1) a = a / length;
  axes_ = a;
  engine().input().setAxis(horizontalAxis, a.x);
  engine().input().setAxis(verticalAxis, a.y);
}

void Joystick::release() {
  heldBy_.reset();
  axes_ = {};
  engine().input().setAxis(horizontalAxis, 0);
  engine().input().setAxis(verticalAxis, 0);
}

void Joystick::onFrame() {
  if (!heldBy_) return;
  const std::optional<Vec2> p = pointerPosition(engine().input(), *heldBy_);
  if (p) {
    feed(*p);
  } else {
    // The pointer has no position any more, so let go without waiting for an up event.
    release();
  }
}

void Joystick::onPointerDown(const PointerEvent& event) {
  if (heldBy_) return;
  heldBy_ = event.pointerId;
  // The stick is centred where the finger lands, so the first feed() gives zero on both axes.
  origin_ = event.position;
  feed(event.position);
}

void Joystick::onPointerUp(const PointerEvent& event) {
  if (heldBy_ == event.pointerId) release();
}

void Joystick::onDisable() {
  if (heldBy_) release();
}

}  // namespace glowplug
