/*
 * Brings up SDL video, a window and an OpenGL context, in that order, and takes them down in
 * reverse. Once video is up, a constructor step that fails undoes the earlier ones itself before
 * it throws, because the destructor does not run for an object that was never fully built.
 */
#include "frontend/window.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

#include "frontend/gl.h"

namespace glowplug {
namespace {

void initVideo(std::ostream& notes) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return;
  // Copied now, since the second attempt may overwrite SDL's error text and the messages below
  // still need the first reason.
  const std::string reason = SDL_GetError();
  // A driver named in the environment is an explicit choice, so its failure is reported and not
  // replaced by offscreen drawing.
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    throw gl::FrontendError("cannot open a window: " + reason);
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw gl::FrontendError("cannot open a window (" + reason + ") nor draw offscreen (" +
                            SDL_GetError() + ")");
  }
  notes << "glowplug-play: no display (" << reason << "): drawing offscreen\n";
}

// Must run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes.
void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

Window::Window(const WindowOptions& options, std::ostream& notes) {
  // Touch screens send real finger events; the mouse events SDL makes up from them would press
  // every control twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction is off too, so a mouse click does not also arrive as a finger event.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  initVideo(notes);
  // Asks for the driver in use, so offscreen chosen through SDL_VIDEODRIVER counts as well as the
  // fallback.
  offscreen_ = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
  requestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw gl::FrontendError("cannot open a window: " + reason);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Saved before the cleanup calls, which may change SDL's error text.
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw gl::FrontendError("cannot make an OpenGL 3.3 core context: " + reason);
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(0);  // the frame loop keeps its own pace
}

Window::~Window() {
  // The context goes first, while the window it was made for still exists.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
  // Asked afresh on each call, as the window is resizable and its size may change between frames.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

}  // namespace glowplug
