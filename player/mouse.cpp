#include "player/mouse.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "player/fixed_touch_field.h"

namespace glowplug {

void Mouse::onFrame() {
  const float dt = engine().time().dt();
  lockAxis = touchField ? touchField->TouchDist : Vec2{0, 0};
  applyPitch(dt);
  applyYaw(dt);
}

// Screen y grows upwards, and a positive pitch tilts the view down: dragging up looks up.
void Mouse::applyPitch(float dt) {
  xRoataion = mathf::clamp(xRoataion - lockAxis.y * mousesensitivity * dt, -90.0f, 90.0f);
  object().setLocalEulerAngles({xRoataion, 0, 0});
}

void Mouse::applyYaw(float dt) {
  if (playerBody) playerBody->rotate({0, lockAxis.x * mousesensitivity * dt, 0});
}

void Mouse::reflect(Reflector<Mouse>& r) {
  r.hidden("mousesensitivity", &Mouse::mousesensitivity)
      .field("playerBody", &Mouse::playerBody)
      .field("FixedTouchField", &Mouse::touchField)
      .hidden("lockAxis", &Mouse::lockAxis)
      .hidden("xRoataion", &Mouse::xRoataion);
}

}  // namespace glowplug
