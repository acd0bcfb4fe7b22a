// A reference for the physics benchmarks: the bodies and colliders of a scene, as they stand, in
// one plain Bullet world with none of our bookkeeping, so the cost of our step can be put next to
// what Bullet alone needs for the same world. Nothing in the game uses it.
#pragma once

#include <memory>

namespace glowplug {

class Scene;

class PlainBulletWorld {
 public:
  // Every active and enabled body becomes a Bullet body with its solid colliders as one compound,
  // every other solid collider a static object, every trigger an object without contact response
  // in the same world (but those riding on a body), a character controller a kinematic capsule;
  // each wheel casts one ray a step, as a suspension does.
  explicit PlainBulletWorld(Scene& scene);
  ~PlainBulletWorld();
  PlainBulletWorld(const PlainBulletWorld&) = delete;
  PlainBulletWorld& operator=(const PlainBulletWorld&) = delete;

  void step(float dt);
  int bodies() const;
  int colliders() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
