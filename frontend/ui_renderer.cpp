/*
 * Turns a scene's UI widgets into one list of triangles and draws it in a single call over the
 * bound framebuffer. Each draw() picks the scale that fits the canvas, then runs gather(),
 * upload() and submit() in that order: the widgets fill the batch, the batch goes into the vertex
 * buffer, and the buffer is drawn through a shader that handles both flat shapes and glyphs. The
 * font, its atlas texture and the text layouts live in Impl and are kept between draws.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "engine/component.h"
#include "engine/face_text.h"
#include "engine/scene.h"
#include "frontend/font.h"
#include "frontend/gl.h"
#include "frontend/ui_batch.h"
#include "frontend/ui_widgets.h"

namespace glowplug {
namespace {

// The locations 0 to 2 must match the indices passed to floatAttribute() in Impl's constructor.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 atlasCoord;
layout(location = 2) in vec4 colour;
uniform vec2 scale;
uniform vec2 offset;
out vec2 uv;
out vec4 tint;
void main() {
  uv = atlasCoord;
  tint = colour;
  gl_Position = vec4(position * scale + offset, 0.0, 1.0);
}
)";

// Flat shapes carry a negative texture coordinate and skip the atlas. The atlas is sampled
// either way, so that its mipmap level is chosen outside any branch.
const char* const kFragmentShader = R"(
in vec2 uv;
in vec4 tint;
uniform sampler2D atlas;
out vec4 fragColour;
void main() {
  float glyph = texture(atlas, uv).r;
  float coverage = uv.x < 0.0 ? 1.0 : glyph;
  fragColour = vec4(tint.rgb, tint.a * coverage);
}
)";

GLuint uploadAtlas(const Font& font) {
  return gl::uploadCoverageTexture(font.atlasWidth(), font.atlasHeight(), font.atlas().data(),
                                   "uploading the font atlas");
}

// Records into the bound vertex array and refers to the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound first.
void floatAttribute(GLuint index, int count, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offset));
}

// The state the UI pass changes, put back afterwards so the world's pass finds what it left.
struct SavedState {
  // The flags are read as the object is constructed, so it must exist before the first state
  // change.
  GLboolean blend = glIsEnabled(GL_BLEND);
  GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  static void set(GLenum capability, GLboolean on) {
    if (on) {
      glEnable(capability);
    } else {
      glDisable(capability);
    }
  }
  void restore() const {
    set(GL_BLEND, blend);
    set(GL_DEPTH_TEST, depthTest);
    set(GL_CULL_FACE, cullFace);
    set(GL_SCISSOR_TEST, scissor);
  }
};

}  // namespace

struct UiRenderer::Impl {
  explicit Impl(const std::string& fontFile)
      : font(fontFile), program("ui", kVertexShader, kFragmentShader) {
    atlas = uploadAtlas(font);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    floatAttribute(0, 2, offsetof(UiVertex, x));
    floatAttribute(1, 2, offsetof(UiVertex, u));
    floatAttribute(2, 4, offsetof(UiVertex, r));
    glBindVertexArray(0);
    gl::check("creating the UI renderer");
  }
  // Needs the OpenGL context to be still current.
  ~Impl() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &atlas);
  }
  // A copy would delete the same OpenGL objects a second time.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void gather(const Scene& scene, Vec2 canvas, float pixel);
  void upload();
  void submit(Vec2 canvas, int width, int height, float scale);

  Font font;
  gl::Program program;
  GLuint atlas = 0, vertexArray = 0, vertexBuffer = 0;
  size_t capacity = 0;  // vertices the buffer holds
  UiBatch batch;
  TextLayoutCache layouts;
  std::unordered_set<const Component*> shownOnFaces;
};

// Takes two passes because a face may come later in the scene than the label it shows; the set
// must be complete before the first widget is drawn.
void UiRenderer::Impl::gather(const Scene& scene, Vec2 canvas, float pixel) {
  batch.clear(pixel);
  shownOnFaces.clear();
  for (const Component* component : scene.components()) {
    const auto* face = dynamic_cast<const FaceText*>(component);
    if (face && face->label && face->isActiveAndEnabled()) shownOnFaces.insert(face->label);
  }
  const UiTools tools{batch, font, layouts, canvas, findWorldView(scene), &shownOnFaces};
  // Scene order, the last on top: the order in which hit-testing looks, backwards.
  for (const Component* component : scene.components()) {
    if (component->isActiveAndEnabled()) drawWidget(tools, *component);
  }
}

void UiRenderer::Impl::upload() {
  const auto& vertices = batch.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  if (vertices.size() > capacity) {
    // At least doubles, so a slowly growing UI rarely reallocates: from 1000, a need for 1200
    // gives 2000 and a need for 5000 gives 5000.
    capacity = std::max(vertices.size(), capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                  vertices.data());
}

void UiRenderer::Impl::submit(Vec2 canvas, int width, int height, float scale) {
  const SavedState saved;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque framebuffer stays opaque: 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program.use();
  // Canvas pixels to clip space, the canvas scaled uniformly and centred in the framebuffer.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A 1920 × 1080 canvas on 2400 × 1080 pixels has scale 1 and left 240, so its x runs from -0.8
  // to 0.8 in clip space.
  const float left = (w - canvas.x * scale) / 2, bottom = (h - canvas.y * scale) / 2;
  glUniform2f(program.uniform("scale"), 2 * scale / w, 2 * scale / h);
  glUniform2f(program.uniform("offset"), 2 * left / w - 1, 2 * bottom / h - 1);
  // A sampler takes the texture unit's number, here that of GL_TEXTURE0, not the texture's name.
  glUniform1i(program.uniform("atlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glBindVertexArray(vertexArray);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices().size()));
  glBindVertexArray(0);
  saved.restore();
  gl::check("drawing the UI");
}

UiRenderer::UiRenderer(const std::string& fontFile) : impl_(std::make_unique<Impl>(fontFile)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
UiRenderer::~UiRenderer() = default;

void UiRenderer::draw(const Scene& scene, Vec2 canvasSize, int width, int height) {
  // Keeps the divisions by the canvas size, the scale and the framebuffer size away from zero.
  if (width <= 0 || height <= 0 || canvasSize.x <= 0 || canvasSize.y <= 0) return;
  const float scale =
      std::min(static_cast<float>(width) / canvasSize.x, static_cast<float>(height) / canvasSize.y);
  impl_->gather(scene, canvasSize, 1 / scale);
  if (impl_->batch.vertices().empty()) return;
  impl_->upload();
  impl_->submit(canvasSize, width, height, scale);
}

}  // namespace glowplug
