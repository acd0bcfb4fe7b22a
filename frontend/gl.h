// OpenGL through libepoxy, which resolves the entry points of whatever context SDL made current.
#pragma once

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace glowplug::gl {

// A failure of the window or of OpenGL: the message says what could not be done and why.
class FrontendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FrontendError naming `what` when OpenGL has recorded an error since the last check.
void check(const char* what);

// A one-channel texture (a font's atlas), mipmapped and clamped at its edges; `what` names it
// in an error.
GLuint uploadCoverageTexture(int width, int height, const unsigned char* pixels, const char* what);

// A linked shader program. The sources are GLSL 3.30 core without the #version line.
class Program {
 public:
  Program(const std::string& name, const std::string& vertexSource,
          const std::string& fragmentSource);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  GLuint id() const { return id_; }
  void use() const { glUseProgram(id_); }
  // The location of a uniform; -1 (ignored by glUniform*) when the compiler removed it.
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// An RGBA8 colour target with an optional depth buffer, for drawing at another resolution than
// the window's and for reading the picture back.
class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  ~Framebuffer();

  // (Re)allocates for this size; does nothing when the size is already right.
  void resize(int width, int height, bool withDepth);
  void bind() const;  // binds it for drawing and sets the viewport to its size
  GLuint id() const { return fbo_; }
  GLuint colorTexture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool withDepth_ = false;
};

}  // namespace glowplug::gl
