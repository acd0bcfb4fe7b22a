/*
 * Converts between screen x and slider value, and lets one pointer at a time drag the value. A
 * pointer down stores its id in heldBy_; onFrame then looks that pointer up again and passes its x
 * through valueAt to setValue. Lifting it, disabling the slider or losing the touch clears the id.
 */
#include "engine/ui_slider.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui_pointer.h"

namespace glowplug {

void Slider::reflect(Reflector<Slider>& r) {
  r.base<UIElement>();
  r.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers);
  r.property<float>(
      "value", [](const Slider& s) { return s.value(); },
      [](Slider& s, const float& v) { s.setValue(v); });
  r.field("interactable", &Slider::interactable).field("onValueChanged", &Slider::onValueChanged);
}

void Slider::setValue(float v) {
  // Sorting the bounds keeps the clamp valid when minValue is above maxValue, which makes a slider
  // that falls from left to right.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = mathf::clamp(v, lo, hi);
  if (wholeNumbers) v = static_cast<float>(mathf::roundHalfEven(v));
  if (v == value_) return;
  // Stored before the list fires, so that listeners calling value() read the new number.
  value_ = v;
  // While loading, the list may not be wired yet and its targets have not been created.
  if (scene().loaded()) onValueChanged.invoke();
}

float Slider::valueAt(float screenX) const {
  const float t = mathf::inverseLerp(rect.x, rect.x + rect.width, screenX);
  return mathf::lerpUnclamped(minValue, maxValue, t);
}

Vec2 Slider::screenPointFor(float v) const {
  const float t = mathf::inverseLerp(minValue, maxValue, v);
  return {rect.x + rect.width * t, rect.y + rect.height / 2};
}

void Slider::onFrame() {
  if (!heldBy_) return;
  const std::optional<Vec2> p = pointerPosition(engine().input(), *heldBy_);
  if (!p) {
    heldBy_.reset();  // the finger lifted without its up reaching us
    return;
  }
  setValue(valueAt(p->x));
}

void Slider::onPointerDown(const PointerEvent& event) {
  if (!interactable || heldBy_) return;
  heldBy_ = event.pointerId;
  setValue(valueAt(event.position.x));
}

void Slider::onPointerUp(const PointerEvent& event) {
  if (heldBy_ == event.pointerId) heldBy_.reset();
}

void Slider::onDisable() {
  heldBy_.reset();
}

}  // namespace glowplug
