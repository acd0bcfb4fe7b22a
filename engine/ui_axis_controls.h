// On-screen controls that feed the virtual input axes: arrow buttons for the steering axis and
// a joystick for walking.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui_element.h"

namespace glowplug {

// While at least one pointer holds it, input axis `axisName` reads `value`; on release it reads 0.
class AxisButton : public UIElement {
  GLOWPLUG_COMPONENT(AxisButton)

 public:
  std::string axisName = "CarSteeringAxis";  // the axis this button drives
  float value = 1;                           // axis value while held, usually -1 or 1

  static void reflect(Reflector<AxisButton>& r);

  bool held() const { return !heldBy_.empty(); }

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;

 private:
  std::vector<int> heldBy_;
};

// While a pointer holds it, the two axes read that pointer's offset from where it went down,
// divided by `radius` and kept inside the unit circle; on release both read 0.
class Joystick : public UIElement {
  GLOWPLUG_COMPONENT(Joystick)

 public:
  std::string horizontalAxis = "Horizontal";  // axis fed by the sideways offset
  std::string verticalAxis = "Vertical";      // axis fed by the up-down offset
  float radius = 100;                         // pixels of offset for a full axis

  static void reflect(Reflector<Joystick>& r);

  bool held() const { return heldBy_.has_value(); }
  Vec2 axes() const { return axes_; }  // what the joystick feeds now

  void onFrame() override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;

 private:
  void feed(Vec2 pointer);
  void release();

  std::optional<int> heldBy_;
  Vec2 origin_;  // where the holding pointer went down
  Vec2 axes_;
};

}  // namespace glowplug
