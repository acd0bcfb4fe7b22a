/*
 * Turns a sprite name into triangles on the UI batch. A lookup finds the name's drawing routine,
 * which runs on a painter sized to the plate; the painter's shape methods place their points with
 * at() and add them to the batch in the current colour. Turn, mirror and colour hold until
 * changed, but every draw gets a new painter, so no picture inherits another's state.
 */
#include "frontend/ui_pictograms.h"

#include <algorithm>
#include <vector>

#include "frontend/ui_pictogram_painter.h"

namespace glowplug {
namespace {

// The pictogram's square is this part of the plate's shorter side: a margin of plate around it.
constexpr float kPictogramShare = 0.72f;

const PictogramTable& table() {
  // Built once, on the first lookup. The menu half goes in second, so a name given in both halves
  // would get the menu's picture.
  static const PictogramTable pictograms = [] {
    PictogramTable t;
    addControlPictograms(t);
    addMenuPictograms(t);
    return t;
  }();
  return pictograms;
}

}  // namespace

// captionBox relies on this as well: without a picture, a plate that is no pedal gives its whole
// area to the word.
bool hasPictogram(const std::string& sprite) {
  return table().count(sprite) != 0;
}

// The table is unordered, so the names are sorted to give the same list every time.
std::vector<std::string> pictogramNames() {
  std::vector<std::string> names;
  for (const auto& entry : table()) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

void drawPictogram(UiBatch& batch, const Font& font, const std::string& sprite, Rect rect,
                   Color ink, Color paper) {
  const auto it = table().find(sprite);
  if (it == table().end()) return;
  // Half the square's side: a 100 by 60 plate gives 60 * 0.72 / 2 = 21.6.
  const float half = std::min(rect.width, rect.height) * kPictogramShare / 2;
  PictogramPainter painter(batch, font, rect.center(), half, ink, paper);
  it->second(painter);
}

Vec2 PictogramPainter::at(float x, float y) const {
  // Mirrored before turning, so the picture flips about its own upright axis: with both mirror and
  // a turn of 90, (1, 0) becomes (-1, 0) and then (0, -1).
  if (mirror_) x = -x;
  const float a = turnDegrees_ * mathf::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return {centre_.x + (x * c - y * s) * unit_, centre_.y + (x * s + y * c) * unit_};
}

void PictogramPainter::polygon(std::initializer_list<Vec2> corners) {
  std::vector<Vec2> points;
  for (const Vec2 p : corners) points.push_back(at(p.x, p.y));
  batch_.fillConvex(points, current_);
}

void PictogramPainter::box(float left, float bottom, float right, float top, float radius) {
  // A Rect cannot be tilted, so a turned box becomes a polygon and loses its round corners.
  // Mirroring swaps left and right, hence the min and abs below.
  if (turnDegrees_ == 0 && radius > 0) {
    const Vec2 a = at(left, bottom), b = at(right, top);
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    batch_.fillRoundedRect(r, radius * unit_, current_);
    return;
  }
  polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

void PictogramPainter::disc(float x, float y, float radius) {
  batch_.fillCircle(at(x, y), radius * unit_, current_);
}

void PictogramPainter::ring(float x, float y, float radius, float width) {
  batch_.strokeCircle(at(x, y), radius * unit_, width * unit_, current_);
}

void PictogramPainter::arc(float x, float y, float radius, float fromDegrees, float toDegrees,
                           float width) {
  // Built in the pictogram's square and then placed, so that turns and mirrors apply to it.
  std::vector<Vec2> points;
  // One segment for each 6 degrees, but at least 8: a sweep of 130 degrees gets 21 segments and so
  // 22 points.
  const int segments = std::max(8, static_cast<int>(std::abs(toDegrees - fromDegrees) / 6));
  for (int i = 0; i <= segments; ++i) {
    const float a =
        mathf::lerp(fromDegrees, toDegrees, static_cast<float>(i) / segments) * mathf::kDeg2Rad;
    points.push_back(at(x + radius * std::cos(a), y + radius * std::sin(a)));
  }
  batch_.stroke(points, width * unit_, current_, false);
}

void PictogramPainter::line(float x0, float y0, float x1, float y1, float width) {
  batch_.line(at(x0, y0), at(x1, y1), width * unit_, current_);
}

void PictogramPainter::polyline(std::initializer_list<Vec2> points, float width, bool closed) {
  std::vector<Vec2> placed;
  for (const Vec2 p : points) placed.push_back(at(p.x, p.y));
  batch_.stroke(placed, width * unit_, current_, closed);
}

void PictogramPainter::text(std::u32string_view text, float x, float y, float height) {
  float top = 0, bottom = 0;
  for (const char32_t c : text) {
    top = std::max(top, font_.glyph(c).top);
    bottom = std::min(bottom, font_.glyph(c).bottom);
  }
  // Empty text, or glyphs without ink, would divide by zero below.
  if (top <= bottom) return;
  // `height` is the height of the letters' ink, not of the font's em.
  const float size = height * unit_ / (top - bottom);
  // Only the centre goes through at(), so letters stay upright and readable under a turn or
  // mirror.
  const Vec2 centre = at(x, y);
  Vec2 pen{centre.x - font_.width(text) * size / 2, centre.y - (top + bottom) * size / 2};
  for (const char32_t c : text) {
    batch_.glyph(font_.glyph(c), pen, size, current_);
    pen.x += font_.glyph(c).advance * size;
  }
}

}  // namespace glowplug
