// The game's window and its OpenGL 3.3 core context. Without a display (SDL_VIDEODRIVER unset
// and no X or Wayland server) it falls back to SDL's offscreen driver once, with a note, so a
// run still draws its pictures.
#pragma once

#include <SDL.h>

#include <iosfwd>
#include <string>

namespace glowplug {

struct WindowOptions {
  int width = 1920;  // pixels
  int height = 1080;
  bool fullscreen = false;  // desktop-sized, borderless
  std::string title = "glowplug";
};

class Window {
 public:
  // Opens the window and makes its context current. Throws gl::FrontendError with SDL's reason.
  Window(const WindowOptions& options, std::ostream& notes);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Size of the drawable in pixels (differs from the window's on high-density screens).
  int width() const;
  int height() const;
  bool offscreen() const { return offscreen_; }
  SDL_Window* sdl() const { return window_; }
  void present() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace glowplug
