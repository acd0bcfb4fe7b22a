// The look area: a finger dragging over it gives a per-frame drag in screen pixels. It sits on
// an object with a TouchArea, which routes the touch down and up here; the drag follows the
// finger that went down on it, whatever other fingers do meanwhile.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class FixedTouchField : public Component {
  GLOWPLUG_COMPONENT(FixedTouchField)

 public:
  Vec2 TouchDist;        // drag of this frame, pixels
  Vec2 PointerOld;       // previous finger position, pixels
  int PointerId = 0;     // pointer id of the touch that went down on the area
  bool Pressed = false;  // a touch is down on the area

  void onFrame() override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

  static void reflect(Reflector<FixedTouchField>& r);

 private:
  Vec2 pointerPosition() const;
};

}  // namespace glowplug
