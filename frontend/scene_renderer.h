// Draws a scene's 3D world as its first active camera sees it: every active object's shape with
// its world pose, scale and material; the sun, point and spot lights; ambient light and fog;
// sun shadows at the higher quality levels; particles and video screens. Shapes that share a
// kind and a material are drawn together, one instanced draw call for the lot.
#pragma once

#include <memory>

namespace glowplug {

class Engine;
class Scene;

class SceneRenderer {
 public:
  // Needs a current OpenGL 3.3 core context. Throws gl::FrontendError.
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Draws into the framebuffer bound now, whose size is width × height pixels (the viewport is
  // set and the buffer is not cleared yet). The engine gives the quality level, the game time
  // and the frame's delta time (particles move by it).
  void draw(Scene& scene, Engine& engine, int width, int height);

  struct Stats {
    int drawCalls = 0;  // of the last draw
    int shapes = 0;     // shapes drawn
    int lights = 0;     // point and spot lights used
  };
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
