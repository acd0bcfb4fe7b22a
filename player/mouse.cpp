#include "player/mouse.h"

#include "engine/scene_object.h"
#include "player/fixed_touch_field.h"

namespace glowplug {

// The drag is already this frame's share of the finger's movement: scaling it by the frame's time
// as well would turn a slower frame rate's longer drags further, twice as far at 30 as at 60.
void Mouse::onFrame() {
  lockAxis = touchField ? touchField->TouchDist : Vec2{0, 0};
  applyPitch();
  applyYaw();
}

// Screen y grows upwards, and a positive pitch tilts the view down: dragging up looks up.
void Mouse::applyPitch() {
  xRoataion = mathf::clamp(xRoataion - lockAxis.y * degreesPerPixel(), -90.0f, 90.0f);
  object().setLocalEulerAngles({xRoataion, 0, 0});
}

void Mouse::applyYaw() {
  if (playerBody) playerBody->rotate({0, lockAxis.x * degreesPerPixel(), 0});
}

void Mouse::reflect(Reflector<Mouse>& r) {
  r.hidden("mousesensitivity", &Mouse::mousesensitivity)
      .field("playerBody", &Mouse::playerBody)
      .field("FixedTouchField", &Mouse::touchField)
      .hidden("lockAxis", &Mouse::lockAxis)
      .hidden("xRoataion", &Mouse::xRoataion);
}

}  // namespace glowplug
