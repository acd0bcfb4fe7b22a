/*
 * Moves the particles of the scene's effects on the CPU and turns them into billboards for the
 * renderer. For each active effect, update() finds or makes its emitter, ages and moves the
 * particles it has, spawns those now due and writes the billboards; one sort over the whole list
 * ends the call. Because stepping comes before spawning, a new particle is first shown at age 0
 * and moves on a later call.
 */
#include "frontend/scene_particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/particle_effect.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "frontend/scene_math.h"
#include "frontend/scene_world.h"

namespace glowplug::render {
namespace {

constexpr size_t kMaxParticles = 2500;  // per effect
constexpr float kSnowReach = 22;        // metres round the camera

bool mentions(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return name.find(w) != std::string::npos; });
}

// The effect's name and its parent's are joined and the first matching test wins, so the order of
// the tests is the priority: "water spray" becomes Water, and a parent called "snow" beats the
// effect's own "fire".
ParticleLook lookOf(const SceneObject& object) {
  std::string name = lowercase(object.name());
  if (object.parent()) name += " " + lowercase(object.parent()->name());
  if (mentions(name, {"snow"})) return ParticleLook::Snow;
  if (mentions(name, {"steam"})) return ParticleLook::Steam;
  if (mentions(name, {"flame", "fire", "spark", "candle"})) return ParticleLook::Flame;
  if (mentions(name, {"water", "tap", "shower", "drip", "rain"})) return ParticleLook::Water;
  if (mentions(name, {"mist", "spray", "paint"})) return ParticleLook::Spray;
  return ParticleLook::Smoke;
}

// The nearest shape at or above the effect: what the particles come out of.
const SceneObject* sourceShape(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o->shape.kind != Shape::Kind::None) return o;
  }
  return nullptr;
}

}  // namespace

ParticleSystems::Emitter& ParticleSystems::emitterFor(const ParticleEffect& effect) {
  // An emitter is added just for an effect not seen before. Look, tint and size are settled then,
  // so a later change of name or shape has no effect until update() clears the emitters.
  auto [it, added] = emitters_.try_emplace(&effect);
  Emitter& emitter = it->second;
  if (added) {
    emitter.look = lookOf(effect.object());
    if (const SceneObject* source = sourceShape(effect.object())) {
      emitter.tint = source->shape.color;
      // The wider horizontal side, held between 0.02 and 2 metres: a source of 0.1 by 3 gives 2.
      emitter.size = std::clamp(std::max(source->shape.size.x, source->shape.size.z), 0.02f, 2.0f);
    } else {
      emitter.size = 0.3f;
    }
  }
  return emitter;
}

void ParticleSystems::spawn(Emitter& e, const Vec3& at, const Quat& rotation, Vec3 camera) {
  Random& r = random_;
  const auto jitter = [&r](float reach) {
    return Vec3{r.range(-reach, reach), r.range(-reach, reach), r.range(-reach, reach)};
  };
  Particle p;
  p.position = at;
  switch (e.look) {
    case ParticleLook::Smoke:
      p.position += jitter(0.05f);
      p.velocity = Vec3{0, r.range(0.5f, 0.8f), 0} + jitter(0.15f);
      p.life = r.range(2.0f, 3.0f);
      break;
    case ParticleLook::Steam:
      p.position += jitter(0.08f);
      p.velocity = Vec3{0, r.range(0.7f, 1.1f), 0} + jitter(0.2f);
      p.life = r.range(1.0f, 1.6f);
      break;
    case ParticleLook::Flame:
      p.position += scale(jitter(e.size * 0.3f), Vec3{1, 0.2f, 1});
      p.velocity = Vec3{0, 0.3f + e.size * 1.5f, 0} + jitter(0.05f + e.size * 0.2f);
      p.life = r.range(0.3f, 0.7f);
      break;
    case ParticleLook::Water:
      p.position += scale(jitter(e.size * 0.25f), Vec3{1, 0, 1});
      p.velocity = Vec3{0, -0.4f, 0} + jitter(0.05f);
      p.life = r.range(0.4f, 0.8f);
      break;
    case ParticleLook::Snow:
      // Snow ignores the effect's place and falls round the camera. At 1.0 to 1.4 m/s for 8 to 11
      // seconds a flake drops between 8 and 15.4 m.
      p.position = camera + Vec3{r.range(-kSnowReach, kSnowReach), r.range(4.0f, 12.0f),
                                 r.range(-kSnowReach, kSnowReach)};
      p.velocity = Vec3{0, -1.2f, 0} + jitter(0.2f);
      p.life = r.range(8.0f, 11.0f);
      break;
    case ParticleLook::Spray:
      p.velocity = rotation * Vec3::forward() * r.range(2.0f, 3.5f) + jitter(0.4f);
      p.life = r.range(0.4f, 0.7f);
      break;
  }
  if (e.particles.size() < kMaxParticles) e.particles.push_back(p);
}

void ParticleSystems::step(Emitter& e, float dt) const {
  for (size_t i = 0; i < e.particles.size();) {
    Particle& p = e.particles[i];
    p.age += dt;
    // Removing at this point keeps t below 1 in emit(). The last particle fills the gap and i
    // stays put, so the one moved in is handled next; the changed order does not matter, as
    // update() sorts later.
    if (p.age >= p.life) {
      p = e.particles.back();
      e.particles.pop_back();
      continue;
    }
    if (e.look == ParticleLook::Water) p.velocity.y -= 9.81f * dt;
    if (e.look == ParticleLook::Smoke || e.look == ParticleLook::Spray) {
      // Drag: at dt 0.1 the speed falls to 0.85 of itself. Past two thirds of a second the factor
      // would turn negative and reverse the particle, hence the floor of 0.
      p.velocity = p.velocity * std::max(0.0f, 1 - 1.5f * dt);
    }
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystems::emit(const Emitter& e, Vec3 lit, std::vector<Billboard>& out) const {
  for (const Particle& p : e.particles) {
    const float t = p.age / p.life;
    float size = 0.1f, alpha = 0;
    Vec3 color;
    switch (e.look) {
      case ParticleLook::Smoke:
        size = (0.12f + 0.3f * e.size) * (1 + 3 * t);
        color = scale(Vec3{0.45f, 0.45f, 0.46f}, lit);
        alpha = 0.45f * (1 - t);
        break;
      case ParticleLook::Steam:
        size = (0.1f + 0.2f * e.size) * (1 + 3 * t);
        color = scale(Vec3{0.95f, 0.95f, 0.97f}, lit);
        alpha = 0.35f * (1 - t);
        break;
      case ParticleLook::Flame:
        size = (0.04f + 0.6f * e.size) * (1 - 0.6f * t);
        color = (Vec3{1, 0.82f, 0.35f} * (1 - t) + Vec3{1, 0.3f, 0.05f} * t) * (1.3f * (1 - t));
        break;
      case ParticleLook::Water:
        size = 0.02f + 0.1f * e.size;
        color = scale(Vec3{0.55f, 0.7f, 0.95f}, lit);
        alpha = 0.6f;
        break;
      case ParticleLook::Snow:
        size = 0.07f;
        color = scale(Vec3{0.95f, 0.95f, 1}, lit);
        alpha = 0.9f * std::min(1.0f, (1 - t) * 5);
        break;
      case ParticleLook::Spray:
        size = 0.03f + 0.12f * t;
        color = scale(rgb(e.tint), lit);
        alpha = 0.5f * (1 - t);
        break;
    }
    // Flames have alpha 0 and must keep their colour as it is; multiplying would turn them black.
    const Vec3 premultiplied = alpha > 0 ? color * alpha : color;
    out.push_back({{p.position.x, p.position.y, p.position.z, size},
                   {premultiplied.x, premultiplied.y, premultiplied.z, alpha}});
  }
}

void ParticleSystems::update(const Scene& scene, const WorldPoses& poses, double deltaTime,
                             int64_t frame, Vec3 camera, Vec3 brightness,
                             std::vector<Billboard>& out) {
  // Emitters are keyed by the effect's address, which means nothing once the scene's effects have
  // been replaced.
  if (generation_ != scene.generation()) {
    emitters_.clear();
    generation_ = scene.generation();
  }
  // A second draw of the same engine frame gets dt 0, so nothing ages or moves twice.
  const float dt = frame == lastFrame_ ? 0.0f : static_cast<float>(std::max(deltaTime, 0.0));
  lastFrame_ = frame;
  out.clear();
  for (const Component* c : scene.components()) {
    const auto* effect = dynamic_cast<const ParticleEffect*>(c);
    if (!effect) continue;
    if (!effect->isActiveAndEnabled()) {
      // An effect switched off loses its particles at once; one that has just stopped playing lets
      // them live out their time.
      if (auto it = emitters_.find(effect); it != emitters_.end()) it->second.particles.clear();
      continue;
    }
    Emitter& e = emitterFor(*effect);
    const Pose& pose = poses.of(effect->object());
    step(e, dt);
    if (effect->isPlaying()) {
      const float moved = e.placed ? distance(e.lastPosition, pose.position) : 0;
      // Fractions carry over between calls: at 10 a second and dt 0.016 the debt grows by 0.16, so
      // the seventh call spawns one particle and keeps 0.12.
      e.owed += std::max(effect->rateOverTime, 0.0f) * dt +
                std::max(effect->rateOverDistance, 0.0f) * moved;
      e.owed = std::min(e.owed, static_cast<float>(kMaxParticles));
      for (; e.owed >= 1; e.owed -= 1) spawn(e, pose.position, pose.rotation, camera);
    }
    e.lastPosition = pose.position;
    e.placed = true;
    emit(e, brightness, out);
  }
  std::sort(out.begin(), out.end(), [camera](const Billboard& a, const Billboard& b) {
    const auto far = [camera](const Billboard& p) {
      return (Vec3{p.centre[0], p.centre[1], p.centre[2]} - camera).sqrLength();
    };
    return far(a) > far(b);
  });
}

}  // namespace glowplug::render
