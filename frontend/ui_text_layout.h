// Fitting a label's text to its rectangle: the largest size at which it fits, words wrapped onto
// more lines when one line would make a long text (a subtitle) too small to read.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/ui_element.h"
#include "frontend/font.h"
#include "frontend/ui_batch.h"

namespace glowplug {

struct TextLayout {
  float size = 0;  // canvas pixels per em
  std::vector<std::u32string> lines;
};

// Text never grows past this many canvas pixels per em, however tall its rectangle.
inline constexpr float kMaxTextSize = 96;
// Below this a text is unreadable on a phone: it is clipped to its rectangle instead of shrunk.
inline constexpr float kMinTextSize = 12;

// The largest size up to `maxSize` at which `text` fits `width` × `height` canvas pixels.
// Explicit line breaks are kept. A text that does not fit even at kMinTextSize (or at the
// rectangle's own height, if that is smaller) has its words broken and the lines that would
// overflow dropped, so nothing is ever drawn outside the rectangle.
TextLayout fitText(const Font& font, std::u32string_view text, float width, float height,
                   float maxSize = kMaxTextSize);

// The layouts of the texts drawn lately: a label whose text and rectangle stay the same is not
// fitted again every frame.
class TextLayoutCache {
 public:
  const TextLayout& fit(const Font& font, const std::string& utf8, float width, float height,
                        float maxSize = kMaxTextSize);

 private:
  std::unordered_map<std::string, TextLayout> layouts_;
};

// Draws the lines centred in `box`, each line centred horizontally.
void drawText(UiBatch& batch, const Font& font, const TextLayout& layout, Rect box, Color color);

// The rectangle the lines of `layout` cover when drawn centred in `box` (lines' full width, from
// the first line's ascent to the last one's descent); empty for no lines.
Rect textBounds(const Font& font, const TextLayout& layout, Rect box);

// The part of a label's rectangle its text is fitted into: a margin keeps letters off the edges.
Rect textBox(Rect rect);

}  // namespace glowplug
