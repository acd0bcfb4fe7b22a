/*
 * Turns 2D shapes and glyphs into one flat list of triangles, softening edges with geometry: fills
 * and strokes get a fringe whose alpha runs out to zero. Circles, triangles and rounded rectangles
 * end in fillConvex(), lines and arcs in stroke(), while fillRect() and glyph() add their corners
 * directly. clear() comes before a new set of shapes, since it empties the list and sets the pixel
 * size that fringe widths and circle segments are measured by. Vertices keep the order of the
 * calls.
 */
#include "frontend/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace glowplug {
namespace {

constexpr float kSolid = -1;  // texture coordinate that tells the shader to skip the atlas

Color transparent(Color c) {
  // Keeping the colour and dropping only the alpha lets a fringe fade out without shifting towards
  // black.
  return {c.r, c.g, c.b, 0};
}

Vec2 perpendicular(Vec2 v) {
  // A quarter turn counter-clockwise with y up: {1, 0} becomes {0, 1}, the left side of the
  // direction.
  return {-v.y, v.x};
}

Vec2 normalized(Vec2 v) {
  const float length = v.length();
  // A vector too short to have a direction gives zero instead of a division by almost nothing;
  // miter() tests for that.
  return length > mathf::kEpsilon ? v / length : Vec2{};
}

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// The outward offset direction at a corner between two edges whose outward normals are n1 and
// n2, long enough that both edges move by one unit (mitre), but never more than three units.
Vec2 miter(Vec2 n1, Vec2 n2) {
  Vec2 n = normalized(n1 + n2);
  // The normals cancel where the line doubles straight back, and the first edge's normal stands
  // in.
  if (n == Vec2{}) n = n1;
  // For normals {1, 0} and {0, 1} the cosine is 0.707 and the result {1, 1}, which moves both
  // edges by one. The floor of 1/3 is what caps the length at three.
  const float cosHalf = std::max(dot(n, n1), 1.0f / 3.0f);
  return n / cosHalf;
}

// Points with neighbours that coincide removed: a zero-length edge has no direction.
std::vector<Vec2> distinctPoints(std::span<const Vec2> points) {
  std::vector<Vec2> out;
  for (const Vec2 p : points) {
    // Each point is compared with the last one kept. A last point that repeats the first stays in,
    // and fillConvex() and stroke() remove it for closed outlines.
    if (out.empty() || (p - out.back()).length() > mathf::kEpsilon) out.push_back(p);
  }
  return out;
}

// Mitred normals of a polyline (left side), one per point.
std::vector<Vec2> polylineNormals(const std::vector<Vec2>& p, bool closed) {
  const size_t n = p.size();
  std::vector<Vec2> normals(n);
  auto edgeNormal = [&](size_t from, size_t to) {
    return perpendicular(normalized(p[to] - p[from]));
  };
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0, last = i + 1 == n;
    // The ends of an open line have one edge each and take its normal, which cuts them off square.
    // At least two points are needed here, and both callers check for that first.
    if (!closed && first) {
      normals[i] = edgeNormal(0, 1);
    } else if (!closed && last) {
      normals[i] = edgeNormal(n - 2, n - 1);
    } else {
      const size_t prev = first ? n - 1 : i - 1, next = last ? 0 : i + 1;
      normals[i] = miter(edgeNormal(prev, i), edgeNormal(i, next));
    }
  }
  return normals;
}

}  // namespace

void UiBatch::clear(float pixel) {
  vertices_.clear();
  // Must be above zero, since circlePoints() and stroke() divide by it.
  pixel_ = pixel;
}

void UiBatch::vertex(Vec2 p, Color c) {
  vertices_.push_back({p.x, p.y, kSolid, kSolid, c.r, c.g, c.b, c.a});
}

void UiBatch::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
  // The corners go round the outline, and the two triangles share the diagonal from a to c.
  vertex(a, ca);
  vertex(b, cb);
  vertex(c, cc);
  vertex(a, ca);
  vertex(c, cc);
  vertex(d, cd);
}

void UiBatch::fillRect(Rect r, Color c) {
  // Plain rectangles get hard edges; only the outlines that go through fillConvex() have the soft
  // fringe.
  if (r.width <= 0 || r.height <= 0) return;
  quad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, c,
       c, c, c);
}

void UiBatch::fillConvex(std::span<const Vec2> corners, Color c) {
  std::vector<Vec2> p = distinctPoints(corners);
  if (p.size() > 1 && (p.front() - p.back()).length() <= mathf::kEpsilon) p.pop_back();
  if (p.size() < 3) return;
  float area = 0;
  // The sum is twice the signed area, positive when counter-clockwise: the unit square from {0, 0}
  // through {1, 0} gives 2. Only the sign is used, so callers may pass either winding.
  for (size_t i = 0; i < p.size(); ++i) area += cross(p[i], p[(i + 1) % p.size()]);
  if (area < 0) std::reverse(p.begin(), p.end());
  // Counter-clockwise, so the left normals of the outline point inwards.
  const std::vector<Vec2> inward = polylineNormals(p, true);
  // The fringe lies half a pixel to each side of the true outline, so the shape keeps its apparent
  // size.
  const float half = pixel_ / 2;
  std::vector<Vec2> inner(p.size()), outer(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    inner[i] = p[i] + inward[i] * half;
    outer[i] = p[i] - inward[i] * half;
  }
  // A fan from the first corner covers the inside only because the outline is convex.
  for (size_t i = 1; i + 1 < inner.size(); ++i) {
    vertex(inner[0], c);
    vertex(inner[i], c);
    vertex(inner[i + 1], c);
  }
  const Color edge = transparent(c);
  for (size_t i = 0; i < p.size(); ++i) {
    const size_t j = (i + 1) % p.size();
    quad(inner[i], outer[i], outer[j], inner[j], c, edge, edge, c);
  }
}

void UiBatch::fillRoundedRect(Rect r, float radius, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  // A radius over half the shorter side would make the arcs cross: 100 by 20 allows at most 10.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  if (radius <= pixel_) {
    const std::vector<Vec2> corners{
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    fillConvex(corners, c);
    return;
  }
  std::vector<Vec2> outline;
  const float left = r.x + radius, right = r.x + r.width - radius;
  const float bottom = r.y + radius, top = r.y + r.height - radius;
  // The arcs run counter-clockwise from the bottom right, and the straight sides arise from
  // joining one arc's end to the next one's start. Where a side has no straight part those two
  // points coincide, and fillConvex() drops one.
  const std::vector<std::pair<Vec2, float>> corners{
      {{right, bottom}, 270}, {{right, top}, 0}, {{left, top}, 90}, {{left, bottom}, 180}};
  for (const auto& [centre, from] : corners) {
    const std::vector<Vec2> arc = circlePoints(centre, radius, from, from + 90);
    outline.insert(outline.end(), arc.begin(), arc.end());
  }
  fillConvex(outline, c);
}

std::vector<Vec2> UiBatch::circlePoints(Vec2 centre, float radius, float fromDegrees,
                                        float toDegrees) const {
  const float sweep = toDegrees - fromDegrees;
  // About one point every four pixels of outline keeps the chords below the soft edge.
  const float outline = std::abs(sweep) * mathf::kDeg2Rad * radius / pixel_;
  // A full circle of radius 50 with a pixel of 1 has an outline of 314 and gets 78 segments. Both
  // ends of the sweep are included, so there is one more point than segments.
  const int segments = std::clamp(static_cast<int>(outline / 4), 4, 128);
  std::vector<Vec2> points;
  points.reserve(static_cast<size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDegrees + sweep * static_cast<float>(i) / segments) * mathf::kDeg2Rad;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

void UiBatch::fillCircle(Vec2 centre, float radius, Color c) {
  if (radius <= 0) return;
  fillConvex(circlePoints(centre, radius), c);
}

void UiBatch::fillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  const std::vector<Vec2> corners{a, b, c};
  fillConvex(corners, color);
}

void UiBatch::stroke(std::span<const Vec2> points, float width, Color c, bool closed) {
  std::vector<Vec2> p = distinctPoints(points);
  if (closed && p.size() > 2 && (p.front() - p.back()).length() <= mathf::kEpsilon) p.pop_back();
  // A line whose points all coincide has no direction and draws nothing.
  if (p.size() < 2 || width <= 0) return;
  const std::vector<Vec2> normals = polylineNormals(p, closed);
  // A band thinner than a pixel keeps its full width of soft edge but fades instead.
  const float core = std::max(width - pixel_, 0.0f) / 2;
  const float fringe = core + pixel_;
  if (width < pixel_) c.a *= width / pixel_;
  const Color edge = transparent(c);
  // A closed line has one more segment, from the last point back to the first.
  const size_t segments = closed ? p.size() : p.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const size_t j = (i + 1) % p.size();
    // Neighbouring segments share the mitred normal at their common point, so their quads meet
    // without a gap.
    const Vec2 li = p[i] + normals[i] * core, lj = p[j] + normals[j] * core;
    const Vec2 ri = p[i] - normals[i] * core, rj = p[j] - normals[j] * core;
    quad(ri, rj, lj, li, c, c, c, c);
    quad(li, lj, p[j] + normals[j] * fringe, p[i] + normals[i] * fringe, c, c, edge, edge);
    quad(ri, p[i] - normals[i] * fringe, p[j] - normals[j] * fringe, rj, c, edge, edge, c);
  }
}

void UiBatch::line(Vec2 a, Vec2 b, float width, Color c) {
  const std::vector<Vec2> points{a, b};
  stroke(points, width, c, false);
}

void UiBatch::strokeCircle(Vec2 centre, float radius, float width, Color c) {
  std::vector<Vec2> points = circlePoints(centre, radius);
  points.pop_back();  // the last point repeats the first
  stroke(points, width, c, true);
}

void UiBatch::strokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width,
                        Color c) {
  stroke(circlePoints(centre, radius, fromDegrees, toDegrees), width, c, false);
}

void UiBatch::glyph(const Font::Glyph& g, Vec2 pen, float size, Color c) {
  if (g.right <= g.left || g.top <= g.bottom) return;  // a space
  // `pen` is the glyph's origin on the baseline, and the glyph's edges are in units of `size`.
  const float x0 = pen.x + g.left * size, x1 = pen.x + g.right * size;
  const float y0 = pen.y + g.bottom * size, y1 = pen.y + g.top * size;
  // Real atlas coordinates take the place of kSolid here, so glyphs and solid shapes can share one
  // list. y runs upwards, and the bottom edge takes v1.
  const UiVertex bottomLeft{x0, y0, g.u0, g.v1, c.r, c.g, c.b, c.a};
  const UiVertex bottomRight{x1, y0, g.u1, g.v1, c.r, c.g, c.b, c.a};
  const UiVertex topRight{x1, y1, g.u1, g.v0, c.r, c.g, c.b, c.a};
  const UiVertex topLeft{x0, y1, g.u0, g.v0, c.r, c.g, c.b, c.a};
  vertices_.insert(vertices_.end(),
                   {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

}  // namespace glowplug
