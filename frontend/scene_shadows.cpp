/*
 * Holds a depth texture with its framebuffer and works out the sun's orthographic view that fills
 * it. fit() allocates the map and sets the matrix, reach and depth that the accessors return;
 * beginDrawing() then binds and clears it. fit() has to come first, since until then there is no
 * framebuffer and the resolution is zero.
 */
#include "frontend/scene_shadows.h"

#include <cmath>

#include "frontend/gl.h"

namespace glowplug::render {
namespace {

constexpr float kCasterReach = 150;  // metres towards the sun that can still cast into the map

}  // namespace

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::allocate(int resolution) {
  if (resolution == resolution_) return;
  // OpenGL ignores the name 0, so the first allocation can delete before anything exists.
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  resolution_ = resolution;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering with the comparison on gives each lookup four compared texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so drawing and reading colour are turned off for the
  // framebuffer to be complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw gl::FrontendError("the sun's shadow map framebuffer is incomplete");
  }
  gl::check("making the shadow map");
}

void ShadowMap::fit(Vec3 centre, float reach, Vec3 sunDirection, int resolution) {
  allocate(resolution);
  reach_ = reach;
  // The eye sits kCasterReach + reach before the centre, which leaves `reach` behind it: a reach
  // of 60 gives a depth of 270 with the centre at 210.
  depth_ = kCasterReach + 2 * reach;
  const Quat rotation = Quat::lookRotation(sunDirection, Vec3::up(), Quat::identity());
  // Whole texels across the sun's view: the map slides under the world in steps it cannot show.
  const float texel = texelSize();
  Vec3 local = rotation.inverse() * centre;
  // With a texel of 0.125, 3.3 becomes 26 texels, or 3.25; z is left as it is.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre_ = rotation * local;
  const Vec3 eye = centre_ - rotation * Vec3::forward() * (kCasterReach + reach);
  viewProjection_ = orthographic(reach, 0, depth_) * viewMatrix(eye, rotation);
}

void ShadowMap::beginDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, resolution_, resolution_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace glowplug::render
