// The UI's triangles, gathered on the CPU for one draw call: flat shapes with a soft edge one
// screen pixel wide (so circles and diagonals do not stair-step) and glyphs from the font atlas.
// Coordinates are canvas pixels, origin at the bottom left.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/ui_element.h"
#include "frontend/font.h"

namespace glowplug {

struct UiVertex {
  float x, y;  // canvas pixels
  float u, v;  // atlas coordinates; negative u: solid colour, no texture
  float r, g, b, a;
};

class UiBatch {
 public:
  // `pixel` is the size of one framebuffer pixel in canvas pixels: the width of the soft edge.
  void clear(float pixel);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  float pixel() const { return pixel_; }

  void fillRect(Rect r, Color c);  // hard edges: panels and backgrounds meet their neighbours
  // A convex polygon, its corners in either winding order.
  void fillConvex(std::span<const Vec2> corners, Color c);
  void fillRoundedRect(Rect r, float radius, Color c);
  void fillCircle(Vec2 centre, float radius, Color c);
  void fillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  // A band `width` wide along the points (joined with mitres; `closed` joins the last to the
  // first).
  void stroke(std::span<const Vec2> points, float width, Color c, bool closed);
  void line(Vec2 a, Vec2 b, float width, Color c);
  void strokeCircle(Vec2 centre, float radius, float width, Color c);
  // An arc from `fromDegrees` to `toDegrees` (counter-clockwise from the +x axis).
  void strokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width,
                 Color c);
  // A glyph whose pen is at `pen` on the baseline, drawn `size` canvas pixels per em.
  void glyph(const Font::Glyph& g, Vec2 pen, float size, Color c);

  // Points around a circle, as many as keep its outline smooth at the current pixel size.
  std::vector<Vec2> circlePoints(Vec2 centre, float radius, float fromDegrees = 0,
                                 float toDegrees = 360) const;

 private:
  void vertex(Vec2 p, Color c);
  void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd);

  std::vector<UiVertex> vertices_;
  float pixel_ = 1;
};

}  // namespace glowplug
