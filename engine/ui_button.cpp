#include "engine/ui_button.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void Button::reflect(Reflector<Button>& r) {
  r.base<UIElement>();
  r.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .op<&Button::Click>("Click");
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (engine().eventsWanted()) engine().emit("button_clicked", {{"object", object().path()}});
  onClick.invoke();
}

void Button::onPointerDown(const PointerEvent& event) {
  if (!interactable) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId) == pressedBy_.end()) {
    pressedBy_.push_back(event.pointerId);
  }
}

void Button::onPointerUp(const PointerEvent& event) {
  auto it = std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId);
  if (it == pressedBy_.end()) return;
  pressedBy_.erase(it);
  if (rect.contains(event.position)) Click();
}

// A button that disappears under a finger forgets the press, so coming back later with a
// stale pointer cannot click it.
void Button::onDisable() {
  pressedBy_.clear();
}

}  // namespace glowplug
