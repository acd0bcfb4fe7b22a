/*
 * Holds a label's text and announces its changes. Reflected writes and direct calls both end in
 * setText, which ignores an equal string, so rewriting the same text each frame emits nothing.
 */
#include "engine/ui_text.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

void TextLabel::reflect(Reflector<TextLabel>& r) {
  r.base<UIElement>();
  r.property<std::string>(
      "text", [](const TextLabel& t) { return t.text(); },
      [](TextLabel& t, const std::string& s) { t.setText(s); });
  r.field("color", &TextLabel::color);
}

void TextLabel::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (scene().loaded() && engine().eventsWanted()) {
    engine().emit("text_changed", {{"object", object().path()}, {"text", text_}});
  }
}

}  // namespace glowplug
