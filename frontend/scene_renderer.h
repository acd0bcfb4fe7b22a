// Draws a scene's 3D world as its first active camera sees it: every active object's shape with
// its world pose, scale and material; the sun, point and spot lights; ambient light and fog;
// sun shadows at the higher quality levels; particles and video screens. Shapes that share a
// mesh and a pass are drawn together, one instanced draw call for the lot: a shape's colour and
// glow travel with its instance, so different materials do not split a draw.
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
  // and the frame's delta time (particles move by it). Leaves depth testing, blending and face
  // culling off, so what is drawn over it (the UI) starts from a known state.
  void draw(Scene& scene, Engine& engine, int width, int height);

  struct Stats {
    int drawCalls = 0;      // of the last draw, the shadow map's included
    int shapes = 0;         // shapes drawn
    int lights = 0;         // point and spot lights used
    int instances = 0;      // mesh instances in view (trees and a capsule's parts included)
    int shadowCasters = 0;  // instances drawn into the sun's shadow map
    int particles = 0;      // billboards drawn
    bool shadows = false;   // the sun cast shadows
  };
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
