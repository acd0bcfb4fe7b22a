// An on-screen button. A press counts only when the pointer goes down and comes up on this same
// button, as on a phone: sliding off before lifting the finger cancels it.
#pragma once

#include <vector>

#include "engine/action_list.h"
#include "engine/ui_element.h"

namespace glowplug {

class Button : public UIElement {
  GLOWPLUG_COMPONENT(Button)

 public:
  bool interactable = true;  // false: greyed out, presses do nothing
  ActionList onClick;        // fired by each click

  static void reflect(Reflector<Button>& r);

  // Presses the button as a tap would: fires onClick while interactable, active and enabled.
  void Click();

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;

 private:
  std::vector<int> pressedBy_;  // pointers whose down landed here and that are still down
};

}  // namespace glowplug
