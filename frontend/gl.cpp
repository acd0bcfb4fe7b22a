/*
 * Wraps the raw OpenGL calls for shader programs, textures and off-screen targets, and turns their
 * failures into FrontendError. A Program is built by compiling two shader stages and linking them;
 * a Framebuffer gets its GL objects from resize and can drop and rebuild them later. check reads
 * OpenGL's error state, which belongs to the context and not to an object, so an error left by
 * earlier, unchecked calls surfaces at the next check under that check's label. All of it needs a
 * current context, the destructors included.
 */
#include "frontend/gl.h"

#include <vector>

namespace glowplug::gl {
namespace {

std::string errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "invalid enum";
    case GL_INVALID_VALUE:
      return "invalid value";
    case GL_INVALID_OPERATION:
      return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY:
      return "out of memory";
    default:
      return "error " + std::to_string(error);
  }
}

// The #version line must come first in GLSL, so it is put ahead of the source here. The caller
// owns the returned shader; on failure it is deleted before the throw.
GLuint compile(const std::string& name, GLenum kind, const std::string& source) {
  const std::string full = "#version 330 core\n" + source;
  const char* text = full.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // One extra zeroed char keeps the text terminated even when the driver reports a log length of
  // 0.
  std::vector<char> log(static_cast<size_t>(length) + 1);
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  throw FrontendError(name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader: " + log.data());
}

}  // namespace

GLuint uploadCoverageTexture(int width, int height, const unsigned char* pixels, const char* what) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed at one byte a pixel. With the default alignment of 4, a texture 5 wide would
  // be read as if each row took 8 bytes, skewing the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  check(what);
  return texture;
}

void check(const char* what) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  // OpenGL may hold several error flags. The first is reported and the rest are drained, so a
  // later check doesn't blame its own calls for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  throw FrontendError(std::string("OpenGL ") + errorName(error) + " in " + what);
}

Program::Program(const std::string& name, const std::string& vertexSource,
                 const std::string& fragmentSource) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // A constructor that throws never gets its destructor run, so the finished vertex shader has
    // to be deleted here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Shaders still attached are only marked for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return;
  GLint length = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length) + 1);
  glGetProgramInfoLog(id_, length, nullptr, log.data());
  glDeleteProgram(id_);
  throw FrontendError(name + " shader program: " + log.data());
}

Program::~Program() {
  glDeleteProgram(id_);
}

Framebuffer::~Framebuffer() {
  release();
}

// Zeroing the names makes a second call harmless and tells resize that there is nothing to reuse.
void Framebuffer::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

void Framebuffer::resize(int width, int height, bool withDepth) {
  // A depth change counts as a new size: 640x360 without depth followed by 640x360 with it
  // rebuilds everything.
  if (fbo_ && width == width_ && height == height_ && withDepth == withDepth_) return;
  release();
  width_ = width;
  height_ = height;
  withDepth_ = withDepth;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and the default minifying filter expects mipmaps, so without
  // this line sampling it would not work.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth and stencil share one packed buffer, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw FrontendError("a " + std::to_string(width) + "x" + std::to_string(height) +
                        " framebuffer is not complete");
  }
  check("framebuffer creation");
}

void Framebuffer::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

}  // namespace glowplug::gl
