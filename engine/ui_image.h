// A picture or a coloured panel on the screen; its colour is how the game tints and fades it.
#pragma once

#include <string>

#include "engine/ui_element.h"

namespace glowplug {

class Image : public UIElement {
  GLOWPLUG_COMPONENT(Image)

 public:
  Color color;         // tint, with alpha for fading
  std::string sprite;  // name of the picture drawn; empty draws a plain rectangle

  static void reflect(Reflector<Image>& r) {
    r.base<UIElement>();
    r.field("color", &Image::color).field("sprite", &Image::sprite);
  }
};

}  // namespace glowplug
