/*
 * Turns a scene into a fixed series of GL passes. draw() works out poses, camera and lighting,
 * batches the shapes and uploads their instances once, then draws the shadow map, opaque shapes,
 * screens, sky, letters, glass and particles in that order. The solid passes write depth and the
 * sky and blended ones just test it, so moving a pass means rechecking the depth, blend and cull
 * state it inherits. The stats are shared state too: useWorldProgram() reads stats.shadows, which
 * must be set before it runs.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "frontend/gl.h"
#include "frontend/scene_batches.h"
#include "frontend/scene_lighting.h"
#include "frontend/scene_math.h"
#include "frontend/scene_meshes.h"
#include "frontend/scene_particles.h"
#include "frontend/scene_shaders.h"
#include "frontend/scene_shadows.h"
#include "frontend/scene_text.h"
#include "frontend/scene_world.h"

namespace glowplug {

using namespace render;

namespace {

// Writes to the program in use; the one passed in just supplies the location. So its use() has to
// come first.
void setVec3(const gl::Program& program, const char* name, Vec3 v) {
  glUniform3f(program.uniform(name), v.x, v.y, v.z);
}

void setMatrix(const gl::Program& program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(program.uniform(name), 1, GL_FALSE, m.data());
}

struct ShadowLevel {
  float reach;  // metres from the map's centre to its edge
  int resolution;
};

// Sun shadows at High and Ultra only; Ultra covers more ground at the same sharpness.
std::optional<ShadowLevel> shadowLevelAt(int quality) {
  // With the reach counted each way, 80 m over 1536 texels is about 5 cm a texel, and 120 m over
  // 2048 about 6 cm. Levels below 2 get no map.
  if (quality == 2) return ShadowLevel{40, 1536};
  if (quality >= 3) return ShadowLevel{60, 2048};
  return std::nullopt;
}

// The camera's frame of a draw.
struct Eye {
  Vec3 position, forward, right, up;
  Mat4 viewProjection;
  float tanHalfFov = 1, aspect = 1;
};

// The field of view is vertical, and the width enters through the aspect. Height counts as at
// least 1, so an empty window does not divide by zero.
Eye eyeOf(const CameraView& camera, int width, int height) {
  Eye eye;
  eye.position = camera.position;
  eye.forward = camera.rotation * Vec3::forward();
  eye.right = camera.rotation * Vec3::right();
  eye.up = camera.rotation * Vec3::up();
  eye.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  eye.tanHalfFov = std::tan(camera.fieldOfView * mathf::kDeg2Rad * 0.5f);
  eye.viewProjection =
      perspective(camera.fieldOfView, eye.aspect, camera.nearPlane, camera.farPlane) *
      viewMatrix(camera.position, camera.rotation);
  return eye;
}

}  // namespace

struct SceneRenderer::Impl {
  gl::Program world{"scene", shaders::kWorldVertex, shaders::kWorldFragment};
  // The screen and glyph programs are the world fragment shader again with a define put in front,
  // so a change to that shader reaches all three.
  gl::Program screen{"screen", shaders::kWorldVertex,
                     std::string(shaders::kPictureDefine) + shaders::kWorldFragment};
  gl::Program glyphs{"glyphs", shaders::kGlyphVertex,
                     std::string(shaders::kGlyphDefine) + shaders::kWorldFragment};
  gl::Program shadow{"shadow", shaders::kShadowVertex, shaders::kShadowFragment};
  gl::Program sky{"sky", shaders::kSkyVertex, shaders::kSkyFragment};
  gl::Program particles{"particles", shaders::kParticleVertex, shaders::kParticleFragment};
  UnitMeshes meshes;
  ShadowMap shadowMap;
  GLuint instanceBuffer = 0, particleBuffer = 0, particleVao = 0, emptyVao = 0;

  WorldPoses poses;
  TreeScatter trees;
  ParticleSystems particleSystems;
  FaceTexts texts;
  std::vector<Drawn> drawn;
  Batches batches;
  std::vector<Billboard> billboards;
  Stats stats;

  Impl();
  ~Impl();
  void draw(Scene& scene, Engine& engine, int width, int height);
  void drawShadowMap();
  void drawSky(const Lighting& lighting, const Eye& eye);
  void useWorldProgram(const gl::Program& program, const Lighting& lighting, const Eye& eye);
  void drawRuns(const std::vector<Run>& runs);
  void drawParticles(const Lighting& lighting, const Eye& eye);
  void uploadInstances();
};

SceneRenderer::Impl::Impl() {
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &particleBuffer);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  // Attribute 0 starts at byte 0 and attribute 1 at byte 16. A divisor of 1 moves on once per
  // billboard instead of once per corner. The vertex array remembers particleBuffer, so
  // drawParticles() can refill the buffer without setting the pointers again.
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<const void*>(a * 4 * sizeof(float)));
  }
  glBindVertexArray(0);
  gl::check("setting up the scene renderer");
}

SceneRenderer::Impl::~Impl() {
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &particleBuffer);
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteVertexArrays(1, &particleVao);
}

void SceneRenderer::Impl::uploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(batches.instances.size() * sizeof(Instance));
  // Asking for new storage lets the driver leave the old one to draws still in flight rather than
  // wait for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh buffer each frame
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batches.instances.data());
}

void SceneRenderer::Impl::drawRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // run.first counts instances. An Instance is 24 floats, or 96 bytes, so a run whose first is
    // 10 begins at byte 960.
    meshes.drawInstanced(run.kind, instanceBuffer, run.first * sizeof(Instance), run.count);
    ++stats.drawCalls;
  }
}

// Both faces of the casters go in, with the depth pushed back along the slope: together with
// the receivers' offset along their normals this keeps lit faces free of acne.
void SceneRenderer::Impl::drawShadowMap() {
  shadowMap.beginDrawing();
  shadow.use();
  setMatrix(shadow, "uLightViewProjection", shadowMap.lightViewProjection());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  drawRuns(batches.casters);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Drawn after the opaque shapes, where the depth buffer is still clear: llvmpipe then shades
// only the pixels the sky really covers.
void SceneRenderer::Impl::drawSky(const Lighting& lighting, const Eye& eye) {
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the same as the cleared buffer, so GL_LESS would reject it. draw()
  // goes back to GL_LESS before the glass.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky.use();
  setVec3(sky, "uForward", eye.forward);
  // Scaled so that screen coordinates of -1 to 1 reach the edges of the view: with tanHalfFov 1
  // and aspect 1.5, right is 1.5 long and up is 1.
  setVec3(sky, "uRight", eye.right * (eye.tanHalfFov * eye.aspect));
  setVec3(sky, "uUp", eye.up * eye.tanHalfFov);
  setVec3(sky, "uSkyZenith", lighting.sky.zenith);
  setVec3(sky, "uSkyHorizon", lighting.sky.horizon);
  setVec3(sky, "uSunDirection", lighting.sun.direction);
  setVec3(sky, "uSunLight", lighting.sun.present ? lighting.sun.light : Vec3::zero());
  glUniform1i(sky.uniform("uFog"), lighting.sky.fog ? 1 : 0);
  setVec3(sky, "uFogColor", lighting.sky.fogColor);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void SceneRenderer::Impl::useWorldProgram(const gl::Program& program, const Lighting& lighting,
                                          const Eye& eye) {
  program.use();
  setMatrix(program, "uViewProjection", eye.viewProjection);
  setVec3(program, "uCamera", eye.position);
  setVec3(program, "uSunDirection", lighting.sun.direction);
  setVec3(program, "uSunLight", lighting.sun.present ? lighting.sun.light : Vec3::zero());
  setVec3(program, "uAmbientAbove", lighting.sky.ambientAbove);
  setVec3(program, "uAmbientBelow", lighting.sky.ambientBelow);
  setVec3(program, "uSkyZenith", lighting.sky.zenith);
  setVec3(program, "uSkyHorizon", lighting.sky.horizon);
  glUniform1f(program.uniform("uReflection"), lighting.sky.reflection);
  setVec3(program, "uFogColor", lighting.sky.fogColor);
  glUniform1f(program.uniform("uFogDensity"), lighting.sky.fogDensity);
  // Lights past kMaxLights are left out, since the shader's uniform arrays have a fixed length.
  const int count = std::min(static_cast<int>(lighting.lights.size()), shaders::kMaxLights);
  std::vector<float> position, color, direction;
  for (int i = 0; i < count; ++i) {
    const LocalLight& l = lighting.lights[static_cast<size_t>(i)];
    position.insert(position.end(), {l.position.x, l.position.y, l.position.z, l.range});
    color.insert(color.end(), {l.light.x, l.light.y, l.light.z, l.cosInner});
    direction.insert(direction.end(), {l.direction.x, l.direction.y, l.direction.z, l.cosOuter});
  }
  glUniform1i(program.uniform("uLightCount"), count);
  if (count > 0) {
    glUniform4fv(program.uniform("uLightPosition"), count, position.data());
    glUniform4fv(program.uniform("uLightColor"), count, color.data());
    glUniform4fv(program.uniform("uLightDirection"), count, direction.data());
  }
  glUniform1i(program.uniform("uShadows"), stats.shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, stats.shadows ? shadowMap.texture() : 0);
  glUniform1i(program.uniform("uShadowMap"), 0);
  if (stats.shadows) {
    setMatrix(program, "uShadowMatrix", shadowMap.lightViewProjection());
    // Both grow with the texel, as a coarser map misjudges depth by more. The offset is in metres;
    // the bias is divided by the depth range to become map depth. A texel of 0.05 m and a range of
    // 100 m give 0.075 m and 0.00025.
    glUniform1f(program.uniform("uShadowOffset"), shadowMap.texelSize() * 1.5f);
    glUniform1f(program.uniform("uShadowBias"),
                shadowMap.texelSize() * 0.5f / shadowMap.depthRange());
  }
}

void SceneRenderer::Impl::drawParticles(const Lighting& lighting, const Eye& eye) {
  if (billboards.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards.size() * sizeof(Billboard)),
               billboards.data(), GL_STREAM_DRAW);
  particles.use();
  setMatrix(particles, "uViewProjection", eye.viewProjection);
  setVec3(particles, "uRight", eye.right);
  setVec3(particles, "uUp", eye.up);
  setVec3(particles, "uCamera", eye.position);
  glUniform1f(particles.uniform("uFogDensity"), lighting.sky.fogDensity);
  setVec3(particles, "uFogColor", lighting.sky.fogColor);
  // The colours are already multiplied by alpha, so the source goes in whole; with alpha 0 nothing
  // behind is dimmed and a flame purely adds. draw() has to have switched blending on and depth
  // writes off.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(particleVao);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
  ++stats.drawCalls;
}

void SceneRenderer::Impl::draw(Scene& scene, Engine& engine, int width, int height) {
  stats = {};
  GLint target = 0;
  // Remembered so that the caller's framebuffer, which need not be 0, can be bound again after the
  // shadow map.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  poses.update(scene);
  const CameraView camera = findCamera(scene, poses);
  const Lighting lighting =
      gatherLighting(scene, poses, camera.position, localLightsAt(engine.qualityLevel()));
  // Without a camera the target is just cleared to the background and the counts stay 0. The
  // particles do not advance either.
  if (!camera.present) {
    const Vec3 c = lighting.sky.background();
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  stats.lights = static_cast<int>(lighting.lights.size());
  const Eye eye = eyeOf(camera, width, height);

  drawn.clear();
  stats.shapes = gatherShapes(scene, poses, drawn);
  trees.append(scene, poses, drawn);
  const auto level = shadowLevelAt(engine.qualityLevel());
  stats.shadows = level && lighting.sun.present && lighting.sun.light.sqrLength() > 1e-6f;
  std::optional<CasterReach> casters;
  if (stats.shadows) {
    Vec3 ahead{eye.forward.x, 0, eye.forward.z};
    // The map is centred half its reach ahead, level with the eye: at reach 40 it covers about 60
    // m in front and 20 m behind.
    const Vec3 centre = eye.position + ahead.normalized() * (level->reach * 0.5f);
    shadowMap.fit(centre, level->reach, lighting.sun.direction, level->resolution);
    casters = CasterReach{shadowMap.centre(), level->reach, lighting.sun.direction};
  }
  buildBatches(drawn, Frustum(eye.viewProjection), eye.position, eye.forward, casters, batches);
  stats.instances = batches.inView;
  stats.shadowCasters = batches.casterCount;
  uploadInstances();

  if (stats.shadows) drawShadowMap();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  // Colour is left alone here: the sky later fills the pixels that nothing solid covers.
  glClear(GL_DEPTH_BUFFER_BIT);

  // The meshes' outward faces are wound clockwise as the left-handed camera sees them.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  useWorldProgram(world, lighting, eye);
  drawRuns(batches.opaque);
  if (!batches.screens.empty()) {
    useWorldProgram(screen, lighting, eye);
    drawRuns(batches.screens);
  }
  drawSky(lighting, eye);

  // Letters over the faces they are painted on: blended, and pulled towards the camera in depth.
  if (texts.gather(scene, poses, Frustum(eye.viewProjection), eye.position) > 0) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    useWorldProgram(glyphs, lighting, eye);
    texts.draw(glyphs);
    ++stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
  }

  // The letters may or may not have been drawn and the sky left its own settings, so the state for
  // glass is set in full. Depth writes are off, so glass does not hide the glass or particles
  // drawn after it.
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!batches.glass.empty()) {
    useWorldProgram(world, lighting, eye);
    drawRuns(batches.glass);
  }

  // A light level without direction: ambient 0.5 and sun 2 give 0.4 + 1 = 1.4, which the call
  // below caps at 1.2 per channel.
  const Vec3 lit = lighting.sky.ambientAbove * 0.8f + lighting.sun.light * 0.5f;
  particleSystems.update(
      scene, poses, engine.time().frameDeltaTime, engine.time().frameCount, eye.position,
      {std::min(lit.x, 1.2f), std::min(lit.y, 1.2f), std::min(lit.z, 1.2f)}, billboards);
  stats.particles = static_cast<int>(billboards.size());
  glDisable(GL_CULL_FACE);
  drawParticles(lighting, eye);

  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so with writes left off the next clear of the depth buffer would
  // do nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  gl::check("drawing the scene");
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(Scene& scene, Engine& engine, int width, int height) {
  impl_->draw(scene, engine, width, height);
}

const SceneRenderer::Stats& SceneRenderer::stats() const {
  return impl_->stats;
}

}  // namespace glowplug
