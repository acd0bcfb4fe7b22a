// An invisible rectangle that catches pointers. It does nothing itself: it makes its object a
// pointer target, so the other components on the object (a look-drag control, a pedal return)
// get onPointerDown and onPointerUp.
#pragma once

#include "engine/ui_element.h"

namespace glowplug {

class TouchArea : public UIElement {
  GLOWPLUG_COMPONENT(TouchArea)

 public:
  static void reflect(Reflector<TouchArea>& r) { r.base<UIElement>(); }
};

}  // namespace glowplug
