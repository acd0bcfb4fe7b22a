// A line of text on the screen (balances, subtitles, slider values, the frame counter).
#pragma once

#include <string>

#include "engine/ui_element.h"

namespace glowplug {

class TextLabel : public UIElement {
  GLOWPLUG_COMPONENT(TextLabel)

 public:
  Color color;  // text colour

  // "text" is a property so that scene data and scripts go through setText like game code does.
  static void reflect(Reflector<TextLabel>& r);

  const std::string& text() const { return text_; }  // the text shown
  // Shows `text`; a change emits "text_changed" once the scene runs.
  void setText(std::string text);

 private:
  std::string text_;
};

}  // namespace glowplug
