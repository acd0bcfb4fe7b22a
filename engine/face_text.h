// A short text painted on a face of its object: a shop's sign, a street name, a timetable. The
// letters lie in the object's local X-Y plane, centred on its origin, reading along +X with +Y
// up, and are seen from the side the object's -Z points to (the side a camera looking along the
// object's +Z faces). Place the object a centimetre in front of the face it is painted on. A
// face may instead show what a text label says (a till's display showing the shop's figures),
// with the label itself kept off the screen.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/registry.h"
#include "engine/ui_text.h"

namespace glowplug {

class FaceText : public Component {
  GLOWPLUG_COMPONENT(FaceText)

 public:
  std::string text;            // the letters; "\n" starts a new line
  Color color;                 // colour of the letters
  float size = 0.3f;           // height of a line, metres (before the object's scale)
  Material* glow = nullptr;    // when set, the letters shine in their colour while it glows
  float maxWidth = 0;          // metres; a longer line is squeezed to fit (0: no limit)
  TextLabel* label = nullptr;  // when set, the letters are this label's text instead of `text`

  static void reflect(Reflector<FaceText>& r) {
    r.field("text", &FaceText::text)
        .field("color", &FaceText::color)
        .field("size", &FaceText::size)
        .field("glow", &FaceText::glow)
        .field("maxWidth", &FaceText::maxWidth)
        .field("label", &FaceText::label);
  }
};

}  // namespace glowplug
