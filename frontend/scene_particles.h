// The particle effects' particles, simulated on the CPU: spawned at the effect's rate over time
// and over distance, each living a short while, looking like what the effect's object (or its
// parent) is called: smoke, steam, flames, water, snow or a spray of paint. They use a random
// generator of their own, so drawing never changes the game's draws.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace glowplug {
class Scene;
class ParticleEffect;
}  // namespace glowplug

namespace glowplug::render {

class WorldPoses;

// One billboard as the particle program reads it.
struct Billboard {
  std::array<float, 4> centre{};  // xyz, size in metres
  std::array<float, 4> color{};   // premultiplied; alpha 0 for light that adds up
};

enum class ParticleLook { Smoke, Steam, Flame, Water, Snow, Spray };

class ParticleSystems {
 public:
  // Advances every effect by the frame's delta time (once per engine frame, however often the
  // scene is drawn) and lists the particles far to near. `brightness` is how much light falls
  // on smoke and steam; flames glow on their own.
  void update(const Scene& scene, const WorldPoses& poses, double deltaTime, int64_t frame,
              Vec3 camera, Vec3 brightness, std::vector<Billboard>& out);

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, life = 1;
  };
  struct Emitter {
    ParticleLook look = ParticleLook::Smoke;
    Color tint;
    float size = 1;  // of the thing it comes out of, metres
    std::vector<Particle> particles;
    Vec3 lastPosition;
    bool placed = false;
    float owed = 0;  // particles due but not yet whole
  };

  Emitter& emitterFor(const ParticleEffect& effect);
  void spawn(Emitter& emitter, const Vec3& at, const Quat& rotation, Vec3 camera);
  void step(Emitter& emitter, float dt) const;
  void emit(const Emitter& emitter, Vec3 brightness, std::vector<Billboard>& out) const;

  uint64_t generation_ = 0;
  int64_t lastFrame_ = -1;
  std::unordered_map<const ParticleEffect*, Emitter> emitters_;
  Random random_{20240601};
};

}  // namespace glowplug::render
