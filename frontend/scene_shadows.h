// The sun's shadow map: a square of the ground round the camera seen from the sun, fitted anew
// each frame and moved in whole texels so that shadow edges do not crawl as the player walks.
#pragma once

#include <epoxy/gl.h>

#include "engine/math.h"
#include "frontend/scene_math.h"

namespace glowplug::render {

class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  // Fits the map round `centre` (half width `reach` metres) for a sun shining along
  // `sunDirection`, and (re)allocates it at `resolution` texels square.
  void fit(Vec3 centre, float reach, Vec3 sunDirection, int resolution);
  // Binds the map for drawing depth into it, cleared.
  void beginDrawing() const;

  const Mat4& lightViewProjection() const { return viewProjection_; }
  GLuint texture() const { return texture_; }
  float texelSize() const { return 2 * reach_ / static_cast<float>(resolution_); }  // metres
  float depthRange() const { return depth_; }
  Vec3 centre() const { return centre_; }
  float reach() const { return reach_; }

 private:
  void allocate(int resolution);

  GLuint framebuffer_ = 0, texture_ = 0;
  int resolution_ = 0;
  float reach_ = 1, depth_ = 1;
  Vec3 centre_;
  Mat4 viewProjection_ = Mat4::identity();
};

}  // namespace glowplug::render
