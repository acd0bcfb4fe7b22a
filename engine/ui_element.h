// The screen rectangle shared by every UI widget: pointer events reach the topmost widget whose
// rectangle holds the point.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

// Screen pixels, origin at the bottom left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

template <>
struct Codec<Rect> {
  static std::string typeName() { return "Rect"; }
  static nlohmann::json toJson(Rect r) { return {r.x, r.y, r.width, r.height}; }
  static void fromJson(const nlohmann::json& j, Rect& r, Resolver&) {
    auto n = codec_detail::numbers(j, 4, "[x, y, width, height]");
    r = {n[0], n[1], n[2], n[3]};
  }
};

class UIElement : public Component {
 public:
  Rect rect;                  // where the widget is on the screen
  bool raycastTarget = true;  // takes pointer events

  template <class R>
  static void reflect(R& r) {
    r.field("rect", &UIElement::rect).field("raycastTarget", &UIElement::raycastTarget);
  }
};

}  // namespace glowplug
