#include "frontend/ui_text_layout.h"

#include <algorithm>

namespace glowplug {
namespace {

// Each try is this much smaller than the last: fine enough that the size found is within a few
// percent of the largest that fits.
constexpr float kShrinkStep = 0.94f;

std::vector<std::u32string> split(std::u32string_view text, char32_t separator) {
  std::vector<std::u32string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::u32string_view::npos ? end : end - start));
    if (end == std::u32string_view::npos) return parts;
    start = end + 1;
  }
}

// Pieces of a word each no wider than `maxWidth` em (at least one character each).
std::vector<std::u32string> breakWord(const Font& font, const std::u32string& word,
                                      float maxWidth) {
  std::vector<std::u32string> pieces(1);
  for (const char32_t c : word) {
    if (!pieces.back().empty() && font.width(pieces.back()) + font.glyph(c).advance > maxWidth) {
      pieces.emplace_back();
    }
    pieces.back().push_back(c);
  }
  return pieces;
}

// Greedy word wrap at `maxWidth` em. A word wider than a line stays whole (and so does not fit)
// unless `breakWords`.
std::vector<std::u32string> wrap(const Font& font, std::u32string_view text, float maxWidth,
                                 bool breakWords) {
  std::vector<std::u32string> lines;
  for (const std::u32string& paragraph : split(text, U'\n')) {
    std::u32string line;
    bool lineStarted = false;
    for (const std::u32string& word : split(paragraph, U' ')) {
      if (word.empty()) continue;  // runs of spaces wrap like one
      std::u32string candidate = lineStarted ? line + U' ' + word : word;
      if (font.width(candidate) <= maxWidth || !lineStarted) {
        line = std::move(candidate);
        lineStarted = true;
        continue;
      }
      lines.push_back(std::move(line));
      line = word;
    }
    lines.push_back(std::move(line));
  }
  if (!breakWords) return lines;
  std::vector<std::u32string> broken;
  for (const std::u32string& line : lines) {
    if (font.width(line) <= maxWidth) {
      broken.push_back(line);
      continue;
    }
    for (auto& piece : wrap(font, line, maxWidth, false)) {
      for (auto& part : breakWord(font, piece, maxWidth)) broken.push_back(std::move(part));
    }
  }
  return broken;
}

// Height in em of `count` lines: full line steps between baselines, one em for the last.
float blockHeight(const Font& font, size_t count) {
  return count == 0 ? 0 : static_cast<float>(count - 1) * font.lineHeight() + 1;
}

bool fits(const Font& font, const TextLayout& layout, float width, float height) {
  if (blockHeight(font, layout.lines.size()) * layout.size > height) return false;
  return std::all_of(layout.lines.begin(), layout.lines.end(), [&](const std::u32string& line) {
    return font.width(line) * layout.size <= width;
  });
}

// The last resort: the smallest size, words broken, and the lines below the rectangle dropped.
TextLayout clipped(const Font& font, std::u32string_view text, float width, float height,
                   float size) {
  TextLayout layout{size, wrap(font, text, width / size, true)};
  while (!layout.lines.empty() && blockHeight(font, layout.lines.size()) * size > height) {
    layout.lines.pop_back();
  }
  return layout;
}

}  // namespace

TextLayout fitText(const Font& font, std::u32string_view text, float width, float height,
                   float maxSize) {
  if (width <= 0 || height <= 0 || text.empty()) return {};
  const float smallest = std::min(kMinTextSize, height);
  for (float size = std::min(maxSize, height); size >= smallest; size *= kShrinkStep) {
    TextLayout layout{size, wrap(font, text, width / size, false)};
    if (fits(font, layout, width, height)) return layout;
  }
  return clipped(font, text, width, height, smallest);
}

const TextLayout& TextLayoutCache::fit(const Font& font, const std::string& utf8, float width,
                                       float height, float maxSize) {
  // Texts that change every frame (a clock, a speed) would grow the cache without end; a few
  // hundred layouts cover every label of a scene, and starting over costs one fit each.
  constexpr size_t kMostLayouts = 512;
  std::string key = std::to_string(width) + 'x' + std::to_string(height) + '<' +
                    std::to_string(maxSize) + ':' + utf8;
  const auto found = layouts_.find(key);
  if (found != layouts_.end()) return found->second;
  if (layouts_.size() >= kMostLayouts) layouts_.clear();
  return layouts_.emplace(std::move(key), fitText(font, decodeUtf8(utf8), width, height, maxSize))
      .first->second;
}

Rect textBounds(const Font& font, const TextLayout& layout, Rect box) {
  if (layout.lines.empty()) return {};
  float widest = 0;
  for (const std::u32string& line : layout.lines) widest = std::max(widest, font.width(line));
  const float width = widest * layout.size;
  const float height = blockHeight(font, layout.lines.size()) * layout.size;
  const Vec2 centre = box.center();
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

Rect textBox(Rect rect) {
  const float marginX = std::min(rect.width * 0.04f, rect.height * 0.2f);
  const float marginY = rect.height * 0.06f;
  return {rect.x + marginX, rect.y + marginY, rect.width - 2 * marginX, rect.height - 2 * marginY};
}

void drawText(UiBatch& batch, const Font& font, const TextLayout& layout, Rect box, Color color) {
  const float size = layout.size;
  const float top = box.y + box.height / 2 + blockHeight(font, layout.lines.size()) * size / 2;
  float baseline = top - font.ascent() * size;
  for (const std::u32string& line : layout.lines) {
    Vec2 pen{box.x + (box.width - font.width(line) * size) / 2, baseline};
    for (const char32_t c : line) {
      const Font::Glyph& g = font.glyph(c);
      batch.glyph(g, pen, size, color);
      pen.x += g.advance * size;
    }
    baseline -= font.lineHeight() * size;
  }
}

}  // namespace glowplug
