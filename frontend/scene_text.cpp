/*
 * Lays the scene's painted texts out as world-space triangles and draws them in one call. gather()
 * starts the vertex list anew, skips texts that are inactive, empty, turned away or out of view,
 * and places a quad for each visible glyph along the face's right and up axes. draw() uploads that
 * list, so it needs a gather() before it. The font and its atlas are made inside gather() when the
 * first text facing the camera turns up.
 */
#include "frontend/scene_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/face_text.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "frontend/font.h"
#include "frontend/scene_math.h"
#include "frontend/scene_world.h"

#ifndef GLOWPLUG_FONT_FILE
#define GLOWPLUG_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace glowplug::render {
namespace {

GLuint uploadAtlas(const Font& font) {
  return gl::uploadCoverageTexture(font.atlasWidth(), font.atlasHeight(), font.atlas().data(),
                                   "uploading the scene's font atlas");
}

// Splits at newlines and keeps empty lines, so "a\n" gives "a" and an empty line. At least one
// line comes back even for an empty text, which keeps the `lines.size() - 1` in gather() from
// wrapping round.
std::vector<std::u32string> linesOf(const std::string& text) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    // On the last line `end` is npos; the count is then larger than what is left, and substr stops
    // at the end of the text.
    lines.push_back(decodeUtf8(std::string_view(text).substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

FaceTexts::FaceTexts() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  struct Attribute {
    GLint size;
    size_t offset;
  };
  // The world program's attributes: 0 position, 1 normal; 6 colour and 7 glow as an instance's
  // would be, here per vertex; 8 the atlas coordinates.
  const Attribute attributes[] = {{3, offsetof(Vertex, position)},
                                  {3, offsetof(Vertex, normal)},
                                  {4, offsetof(Vertex, color)},
                                  {4, offsetof(Vertex, params)},
                                  {2, offsetof(Vertex, uv)}};
  const GLuint locations[] = {0, 1, 6, 7, 8};
  for (size_t i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(locations[i]);
    // The vertex array remembers buffer_ for each attribute, so draw() can refill the same buffer
    // without setting this up again.
    glVertexAttribPointer(locations[i], attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(attributes[i].offset));
  }
  glBindVertexArray(0);
  gl::check("setting up the scene's text");
}

FaceTexts::~FaceTexts() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

int FaceTexts::gather(const Scene& scene, const WorldPoses& poses, const Frustum& view,
                      Vec3 camera) {
  vertices_.clear();
  int texts = 0;
  for (const Component* c : scene.components()) {
    const auto* face = dynamic_cast<const FaceText*>(c);
    if (!face || !face->isActiveAndEnabled()) continue;
    // A linked label replaces the face's own text even when the label is empty, and then nothing
    // is drawn.
    const std::string& text = face->label ? face->label->text() : face->text;
    if (text.empty()) continue;
    const Pose& pose = poses.of(face->object());
    // The letters are read from the face's local -z side; a face seen exactly edge-on is skipped
    // too.
    const Vec3 normal = pose.rotation * Vec3{0, 0, -1};
    if (dot(normal, camera - pose.position) <= 0) continue;  // seen from behind
    if (!font_) {
      font_ = std::make_unique<Font>(GLOWPLUG_FONT_FILE);
      atlas_ = uploadAtlas(*font_);
    }
    const std::vector<std::u32string> lines = linesOf(text);
    const float size = face->size;
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, font_->width(line) * size);
    // The squeeze only narrows: a widest line of 3 with a maxWidth of 2 gives 2/3 for all the
    // lines. It goes into `right` alone, so the letters keep their height. A maxWidth of zero or
    // less means no limit.
    const float squeeze =
        face->maxWidth > 0 && widest > face->maxWidth ? face->maxWidth / widest : 1.0f;
    // The first line counts as one `size` and each further one adds a line height: three lines at
    // a line height of 1.2 and a size of 0.5 are 1.7 high.
    const float height = (static_cast<float>(lines.size() - 1) * font_->lineHeight() + 1) * size;
    const Vec3 right = pose.rotation * Vec3{pose.scale.x * squeeze, 0, 0};
    const Vec3 up = pose.rotation * Vec3{0, pose.scale.y, 0};
    if (!view.seesSphere(
            pose.position,
            0.5f * std::max(widest * std::abs(pose.scale.x), height * pose.scale.y) + size)) {
      continue;
    }
    // A text of spaces is counted here but adds no vertices, so empty() and not the returned count
    // tells whether there is something to draw.
    ++texts;
    const bool glows = face->glow && face->glow->isKeywordEnabled("_EMISSION");
    // Letters that show a label are tinted by the label's own colour as well, so a till that
    // turns its balance red on a refused payment shows it on its display; a label left white
    // keeps the face's colour.
    Color ink = face->color;
    if (face->label) {
      const Color tint = face->label->color;
      ink = {ink.r * tint.r, ink.g * tint.g, ink.b * tint.b, ink.a * tint.a};
    }
    // The block of lines is centred on the origin: its first baseline lies an ascent below the
    // block's top.
    float baseline = height * 0.5f - font_->ascent() * size;
    for (const auto& line : lines) {
      // Each line is centred by its own width, in font units times `size`; the squeeze comes in
      // later through `right`.
      float pen = -font_->width(line) * size * 0.5f;
      for (char32_t code : line) {
        const Font::Glyph& g = font_->glyph(code);
        // A glyph without area, such as a space, adds no quad but still moves the pen.
        if (g.right > g.left && g.top > g.bottom) {
          const auto corner = [&](float x, float y, float u, float v) {
            const Vec3 at = pose.position + right * (pen + x * size) + up * (baseline + y * size);
            vertices_.push_back({{at.x, at.y, at.z},
                                 {normal.x, normal.y, normal.z},
                                 {u, v},
                                 {ink.r, ink.g, ink.b, ink.a},
                                 {glows ? 1.0f : 0.0f, 0, 0, 0}});
          };
          // Two triangles share the diagonal from bottom left to top right, both clockwise in the
          // right and up axes. v1 belongs to the bottom edge and v0 to the top.
          corner(g.left, g.bottom, g.u0, g.v1);
          corner(g.left, g.top, g.u0, g.v0);
          corner(g.right, g.top, g.u1, g.v0);
          corner(g.left, g.bottom, g.u0, g.v1);
          corner(g.right, g.top, g.u1, g.v0);
          corner(g.right, g.bottom, g.u1, g.v1);
        }
        pen += g.advance * size;
      }
      baseline -= font_->lineHeight() * size;
    }
  }
  return texts;
}

void FaceTexts::draw(const gl::Program& program) {
  // Past this point the atlas exists, because gather() makes it before it adds the first vertex.
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // glUniform1i writes to the program in use, so `program` must already be current.
  glUniform1i(program.uniform("uGlyphs"), 1);
  // Unit 0 is made active again so that a later texture bind does not replace the atlas on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
}

}  // namespace glowplug::render
