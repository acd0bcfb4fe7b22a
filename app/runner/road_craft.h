// What the autopilot reads of the road, as a driver sees it from the seat: the other cars and the
// walkers (where they stand, which way and how fast they go), the speed-limit signs and the
// traffic lights. From these it works out how fast the car may go now: within the limit, and
// slow enough to stop short of anyone its way would run into, of a red light, and of the place
// where a car that will not stop for it crosses its way. It reads the scene, never changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace glowplug {

class Rigidbody;
class Scene;
class SceneObject;

// A body's outline on the ground seen from above: x and z of the world, `forward` a unit
// direction, `half` its half width (sideways) and half length (along `forward`).
struct Footprint {
  Vec2 centre;
  Vec2 forward{0, 1};
  Vec2 half;
};

// The speed (m/s) from which braking at `deceleration` (m/s²) comes down to `target` in
// `distance` metres.
float speedToReach(float target, float distance, float deceleration);

// Whether two outlines overlap (the separating-axis test for two rectangles).
bool overlaps(const Footprint& a, const Footprint& b);

// The ground line the car means to follow: its first point is where the car stands.
class Way {
 public:
  explicit Way(std::vector<Vec2> points);
  // The point and the direction `s` metres along; past the end the last stretch goes on.
  Vec2 pointAt(float s) const;
  Vec2 directionAt(float s) const;
  float length() const { return length_; }
  // The same way moved by `by`.
  Way shifted(Vec2 by) const;

 private:
  std::vector<Vec2> points_;
  std::vector<float> starts_;  // how far along each stretch begins
  float length_ = 0;
};

// A right-hand lane: how far and which way the lane of the line from `from` to `to` lies from
// it, `metres` to its right. A short stretch (a turn in open ground) keeps nearer its line, a
// long one (a road) the full offset, so a turning loop keeps the shape the scene gave it.
Vec3 laneSide(Vec3 from, Vec3 to, float metres);

// The point `lookAhead` metres on along the line from `from` to `to` from the nearest point of
// it to `at`, never past `to`: steering for it brings a car onto the line and keeps it there.
Vec3 pursuitPoint(Vec3 at, Vec3 from, Vec3 to, float lookAhead);

class RoadCraft {
 public:
  // How fast (m/s) the car on `car` may go now along `way`, at most `wanted`: within the speed
  // limit in force, and slow enough to stop short of a red light and of any car or walker its
  // way would meet. `speed` is its speed along its heading now, `time` the game time, to see
  // how the others turn from one frame to the next. Call once a frame while driving:
  // the limit in force changes as the car passes a sign.
  float safeSpeed(const Scene& scene, const SceneObject& car, float speed, float wanted,
                  const Way& way, double time);
  // How far to steer off the way, found by the last call: wide of a car that stands waiting for
  // this one where the way past it is too narrow. Zero otherwise.
  Vec3 sidestep() const { return sidestep_; }
  // The limit of the last sign passed, km/h; none before the first.
  std::optional<float> limitKmh() const { return limitKmh_; }
  // A new scene: its signs and road users are found again.
  void forgetScene();

 private:
  struct User {
    const SceneObject* object = nullptr;
    const Rigidbody* body = nullptr;  // a walker may have none: it then stands
    Vec2 half;
    Vec2 lastHeading;      // as seen at the last call, for how fast it turns
    double lastSeen = -1;  // ... and when
  };
  struct Sign {
    const SceneObject* object = nullptr;
    float kmh = 0;
    float halfWidth = 0;  // of its lane
  };
  struct SignalLight {
    const SceneObject* object = nullptr;
    const SceneObject* red = nullptr;
    const SceneObject* green = nullptr;
  };
  void find(const Scene& scene);
  void passSigns(const SceneObject& car);
  float limitAhead(const SceneObject& car, float wanted) const;
  float lightAhead(const SceneObject& car, float wanted) const;
  float usersAhead(const SceneObject& car, float speed, float wanted, const Way& way, double time);

  uint64_t generation_ = 0;
  bool found_ = false;
  std::vector<User> users_;
  std::vector<Sign> signs_;
  std::vector<SignalLight> lights_;
  std::optional<Vec3> lastPosition_;
  std::optional<float> limitKmh_;
  Vec3 sidestep_;
};

}  // namespace glowplug
