// A horizontal slider (pedals, settings). A pointer that goes down on it sets the value from
// where it landed and holds the slider; while held the value follows that pointer every frame;
// lifting the pointer lets go and leaves the value where it is (a pedal's return to zero is a
// separate component listening to the same pointer up).
#pragma once

#include <optional>

#include "engine/action_list.h"
#include "engine/ui_element.h"

namespace glowplug {

class Slider : public UIElement {
  GLOWPLUG_COMPONENT(Slider)

 public:
  float minValue = 0;         // value at the left edge of the rect
  float maxValue = 1;         // value at the right edge of the rect
  bool wholeNumbers = false;  // values are rounded to whole numbers
  bool interactable = true;   // false: pointers do not move it
  ActionList onValueChanged;  // fired after each change of the value

  // "value" is a property so that scene data and scripts clamp it like game code does.
  static void reflect(Reflector<Slider>& r);

  float value() const { return value_; }  // the current value, minValue to maxValue
  // Clamps `v` into [minValue, maxValue] (rounded with wholeNumbers) and fires onValueChanged
  // when that changes the value and the scene runs.
  void setValue(float v);

  bool held() const { return heldBy_.has_value(); }
  // The screen point (vertically centred) where a pointer puts the slider at `v`, for scripts
  // that drag it.
  Vec2 screenPointFor(float v) const;
  // The value a pointer at screen x gives.
  float valueAt(float screenX) const;

  void onFrame() override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;

 private:
  float value_ = 0;
  std::optional<int> heldBy_;  // the pointer dragging the slider
};

}  // namespace glowplug
