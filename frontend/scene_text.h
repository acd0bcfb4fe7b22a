// Text painted on faces (FaceText): each letter a quad cut from the font's glyph atlas, lit like
// the face it is painted on (sun, shadow, ambient, lamps, fog) or shining in its own colour while
// its glow material glows. Drawn after the opaque shapes, blended over them, pulled a little
// towards the camera in depth so the face under the letters never shows through.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/math.h"
#include "frontend/gl.h"

namespace glowplug {
class Font;
class Scene;
}  // namespace glowplug

namespace glowplug::render {

class WorldPoses;
class Frustum;

class FaceTexts {
 public:
  FaceTexts();  // needs a current context; the font is baked on the first scene with text
  FaceTexts(const FaceTexts&) = delete;
  FaceTexts& operator=(const FaceTexts&) = delete;
  ~FaceTexts();

  // Builds this frame's letters of the active texts that face the camera and are in view.
  // Returns the number of texts.
  int gather(const Scene& scene, const WorldPoses& poses, const Frustum& view, Vec3 camera);
  bool empty() const { return vertices_.empty(); }

  // Draws the gathered letters with `program` (the world program built with the glyph define),
  // whose lighting uniforms the caller has set; the atlas goes on texture unit 1.
  void draw(const gl::Program& program);

 private:
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    float params[4];
  };

  std::unique_ptr<Font> font_;
  GLuint atlas_ = 0, vao_ = 0, buffer_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace glowplug::render
