#include "app/runner/road_craft.h"

#include <algorithm>
#include <cmath>

#include "core/tags.h"
#include "engine/material.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "traffic/traffic_ai.h"

namespace glowplug {
namespace {

// A body this heavy that physics moves is a car (a bicycle or a crate is lighter).
constexpr float kCarMass = 300;  // kg
constexpr Vec2 kCarHalf{0.9f, 2.3f};
constexpr Vec2 kWalkerHalf{0.35f, 0.35f};
// How far ahead the driver looks for what its way meets, in time and in steps.
constexpr float kHorizon = 5;           // s
constexpr float kStep = 0.1f;           // s
constexpr float kMaxTurn = 3.14159f;    // radians over the horizon
constexpr double kFreshLook = 0.1;      // s
constexpr float kEntryStep = 0.5f;      // m
constexpr float kGoing = 1.5f;          // m/s²: how fast the car is taken to speed up from here
constexpr float kYielding = 1.5f;       // m/s²: a firm stop, well inside what the tyres hold
constexpr Vec2 kOtherRoom{0.1f, 0.3f};  // m round the other one
constexpr float kSideRoom = 0.45f;      // m beside the car, to find a sign of its lane
constexpr float kSameLine = 1.5f;       // m sideways: a car behind nearer than this is in its line
constexpr float kStandingStill = 0.5f;  // m/s
constexpr float kWaitingSight = 9;      // m ahead of a standing car where it waits for others
// The last metres to a stop are taken at a walking pace, and below this gap the car stands.
constexpr float kCreepSpeed = 1.6f;  // m/s
constexpr float kStandGap = 0.3f;    // m
// Signs and lights are read this far ahead, and a light only from the road it faces.
constexpr float kSignSight = 50;   // m
constexpr float kLightSight = 60;  // m
constexpr float kLightSide = 9;    // m either side of the car's line
constexpr float kFacing = 0.7f;    // cosine: roughly the same way
constexpr float kStopLine = 1.0f;  // m short of the light, for the car's front
// A short stretch keeps nearer its line; from this length on a stretch is road.
constexpr float kRoadStretch = 10;  // m
constexpr float kKmhPerMs = 3.6f;

Vec2 ground(Vec3 v) {
  return {v.x, v.z};
}
float dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
Vec2 unit(Vec2 v, Vec2 fallback) {
  const float l = v.length();
  return l > 1e-4f ? v * (1 / l) : fallback;
}
// The right-hand side of a heading on the ground (x right of z, as the scene's axes are).
Vec2 rightOf(Vec2 forward) {
  return {forward.y, -forward.x};
}
Vec2 headingOf(const SceneObject& o) {
  return unit(ground(o.forward()), {0, 1});
}

// How far an outline reaches along `axis` from its centre.
float reach(const Footprint& f, Vec2 axis) {
  return std::abs(dot2(f.forward, axis)) * f.half.y +
         std::abs(dot2(rightOf(f.forward), axis)) * f.half.x;
}

bool apartAlong(const Footprint& a, const Footprint& b, Vec2 axis) {
  return std::abs(dot2(b.centre - a.centre, axis)) > reach(a, axis) + reach(b, axis);
}

// The angle (radians) from heading `a` to heading `b`, positive as the rotation trackOf turns.
float signedAngle(Vec2 a, Vec2 b) {
  return std::atan2(a.x * b.y - a.y * b.x, dot2(a, b));
}

Footprint grown(Footprint f, Vec2 by) {
  f.half = f.half + by;
  return f;
}

// Behind the car in its own line and heading its way.
bool follows(const Footprint& other, const Footprint& car) {
  const Vec2 offset = other.centre - car.centre;
  return dot2(offset, car.forward) < -car.half.y &&
         std::abs(dot2(offset, rightOf(car.forward))) < kSameLine &&
         dot2(other.forward, car.forward) > kFacing;
}

// A car at a standstill with the other car in the stretch of road just ahead of it, where a
// driver's eyes (and the town's drivers' sensors) make it wait.
bool waitsFor(const Rigidbody* body, const Footprint& other, const Footprint& car) {
  if (!body || ground(body->velocity()).length() > kStandingStill) return false;
  const Footprint ahead{other.centre + (other.half.y + kWaitingSight / 2) * other.forward,
                        other.forward,
                        {other.half.x + kOtherRoom.x * 3, kWaitingSight / 2}};
  return overlaps(ahead, car);
}

bool inside(const SceneObject& o, const SceneObject& group) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (p == &group) return true;
  }
  return false;
}

// The outline of an object's own box collider, or a car's usual one.
Vec2 halfOf(const SceneObject& o, Vec2 fallback) {
  for (const Component* c : o.components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    if (box && !box->isTrigger) return {box->size.x / 2, box->size.z / 2};
  }
  return fallback;
}

bool lit(const SceneObject* lamp) {
  if (!lamp || !lamp->activeInHierarchy()) return false;
  const auto* renderer = lamp->component<Renderer>();
  const Material* material = renderer ? renderer->material() : nullptr;
  return material && material->isKeywordEnabled("_EMISSION");
}

const SceneObject* lampOf(const SceneObject& light, std::string_view name) {
  for (const SceneObject* child : light.children()) {
    if (child->name() == name && child->component<Renderer>()) return child;
  }
  return nullptr;
}

// A stop within `gap` metres: at a firm but easy rate, the last of it at a walking pace.
float stoppingSpeed(float gap) {
  if (gap <= kStandGap) return 0;
  return std::max(std::min(kCreepSpeed, gap), speedToReach(0, gap, kYielding));
}

// Room kept round the car on its way: beside it, and ahead and behind, more the faster it goes.
struct Room {
  float side = 0;          // m
  float ends = 0;          // m
  float endsPerSpeed = 0;  // s: metres more for each m/s
};
constexpr Room kRoom{0.45f, 1.0f, 0.25f};
// At the line where the car gives way: beside it as on its way, and ahead room for the last
// metres of its stop, so that it stands out of the other's lane and out of its sight.
constexpr Room kGiveWayRoom{0.45f, 2.0f, 0};
// Past a car that stands waiting for this one.
constexpr Room kTightRoom{0.1f, 0.2f, 0};

// Where the other will be over the horizon, a footprint a step: going on at its speed and
// turning at the rate it turns now, as a car on a bend keeps to it (half a turn at most).
std::vector<Footprint> trackOf(const Footprint& now, Vec2 velocity, float turnRate) {
  std::vector<Footprint> track;
  Footprint f = grown(now, kOtherRoom);
  const float step =
      std::clamp(turnRate * kStep, -kMaxTurn * kStep / kHorizon, kMaxTurn * kStep / kHorizon);
  for (float t = 0; t <= kHorizon; t += kStep) {
    track.push_back(f);
    f.centre = f.centre + kStep * velocity;
    const float c = std::cos(step), sn = std::sin(step);
    velocity = {velocity.x * c - velocity.y * sn, velocity.x * sn + velocity.y * c};
    f.forward = {f.forward.x * c - f.forward.y * sn, f.forward.x * sn + f.forward.y * c};
  }
  return track;
}

// Where along its way the car would first come too near the other, the car speeding up towards
// `wanted` and the other keeping to its track; none when they keep apart within the horizon.
std::optional<float> conflictAlong(const std::vector<Footprint>& track, Vec2 ownHalf, float speed,
                                   float wanted, const Way& way, const Room& room) {
  float v = std::max(0.0f, speed);
  float s = 0;
  for (const Footprint& other : track) {
    const Vec2 around{room.side, room.ends + room.endsPerSpeed * v};
    const Footprint mine{way.pointAt(s), way.directionAt(s), ownHalf + around};
    if (overlaps(mine, other)) return s;
    v = std::min(std::max(wanted, v), v + kGoing * kStep);
    s = std::min(s + v * kStep, way.length());
  }
  return std::nullopt;
}

// The first place along its way, up to `upTo`, where the car would stand in the other's track:
// the line to wait at when the two would meet. A driver gives way before the crossing, not
// where the other would have come by then.
float entryAlong(const std::vector<Footprint>& track, Vec2 ownHalf, const Way& way,
                 const Room& room, float upTo) {
  for (float s = 0; s < upTo; s += kEntryStep) {
    const Footprint mine{way.pointAt(s), way.directionAt(s), ownHalf + Vec2{room.side, room.ends}};
    for (size_t k = 0; k < track.size(); k += 2) {
      if (overlaps(mine, track[k])) return s;
    }
  }
  return upTo;
}

// A way beside `way`, a metre or two off it across the other's heading, on this car's side of
// it (out of its lane, in front of a car waiting at a crossing), that keeps clear of its track;
// none when neither does.
std::optional<Vec2> wideOf(const std::vector<Footprint>& track, Vec2 ownHalf, float speed,
                           float wanted, const Way& way, const Room& room) {
  const Footprint& other = track.front();
  Vec2 away = rightOf(other.forward);
  if (dot2(way.pointAt(0) - other.centre, away) < 0) away = -1.0f * away;
  for (float metres : {1.0f, 2.0f}) {
    const Vec2 by = metres * away;
    if (!conflictAlong(track, ownHalf, speed, wanted, way.shifted(by), room)) return by;
  }
  return std::nullopt;
}

}  // namespace

float speedToReach(float target, float distance, float deceleration) {
  return std::sqrt(target * target + 2 * deceleration * std::max(0.0f, distance));
}

bool overlaps(const Footprint& a, const Footprint& b) {
  for (Vec2 axis : {a.forward, rightOf(a.forward), b.forward, rightOf(b.forward)}) {
    if (apartAlong(a, b, axis)) return false;
  }
  return true;
}

Way::Way(std::vector<Vec2> points) : points_(std::move(points)) {
  if (points_.empty()) points_.push_back({});
  starts_.push_back(0);
  for (size_t i = 1; i < points_.size(); ++i) {
    length_ += (points_[i] - points_[i - 1]).length();
    starts_.push_back(length_);
  }
}

Way Way::shifted(Vec2 by) const {
  std::vector<Vec2> moved = points_;
  for (Vec2& p : moved) p = p + by;
  return Way(std::move(moved));
}

Vec2 Way::directionAt(float s) const {
  size_t i = 1;
  while (i + 1 < points_.size() && starts_[i] < s) ++i;
  if (points_.size() < 2) return {0, 1};
  return unit(points_[i] - points_[i - 1], {0, 1});
}

Vec2 Way::pointAt(float s) const {
  size_t i = 1;
  while (i + 1 < points_.size() && starts_[i] < s) ++i;
  if (points_.size() < 2) return points_[0];
  return points_[i - 1] + directionAt(s) * (s - starts_[i - 1]);
}

Vec3 laneSide(Vec3 from, Vec3 to, float metres) {
  const Vec2 along = ground(to) - ground(from);
  const float length = along.length();
  if (length < 1e-3f) return {};
  const Vec2 side = (metres * std::min(1.0f, length / kRoadStretch)) * rightOf(along / length);
  return {side.x, 0, side.y};
}

Vec3 pursuitPoint(Vec3 at, Vec3 from, Vec3 to, float lookAhead) {
  const Vec2 along = ground(to) - ground(from);
  const float length = along.length();
  if (length < 1e-3f) return to;
  const Vec2 u = along / length;
  const float nearest = std::clamp(dot2(ground(at) - ground(from), u), 0.0f, length);
  const float k = std::min(nearest + lookAhead, length) / length;
  return from + k * (to - from);
}

void RoadCraft::forgetScene() {
  found_ = false;
  users_.clear();
  signs_.clear();
  lights_.clear();
  lastPosition_.reset();
  limitKmh_.reset();
  sidestep_ = {};
}

// Found once a scene: a loaded scene never gains or loses objects. The limits the signs stand
// for are the town's drivers' own (the first traffic driver's, or a driver's defaults).
void RoadCraft::find(const Scene& scene) {
  forgetScene();
  found_ = true;
  generation_ = scene.generation();
  TrafficAI defaults;
  const TrafficAI* drivers = &defaults;
  for (const SceneObject* o : scene.objects()) {
    if (const auto* ai = o->component<TrafficAI>()) {
      drivers = ai;
      break;
    }
  }
  const std::pair<const std::string*, float> limits[] = {
      {&drivers->NameOfLowSpeed, drivers->MinSpeed},
      {&drivers->NameOfCruzeSpeed, drivers->CruzeSpeed},
      {&drivers->NameOfHighSpeed, drivers->MaxSpeed}};
  for (const SceneObject* o : scene.objects()) {
    const auto* body = o->component<Rigidbody>();
    if (body && !body->isKinematic && body->mass >= kCarMass) {
      users_.push_back({o, body, halfOf(*o, kCarHalf), {}, -1});
    } else if (o->tag() == tags::kPlayer || o->tag() == tags::kBicycle) {
      users_.push_back({o, body, kWalkerHalf, {}, -1});
    }
    for (const auto& [tag, kmh] : limits) {
      if (o->tag() == *tag) signs_.push_back({o, kmh, halfOf(*o, {1.5f, 0.5f}).x});
    }
    const SceneObject* red = lampOf(*o, "Red");
    const SceneObject* green = lampOf(*o, "Green");
    if (red && green) lights_.push_back({o, red, green});
  }
}

float RoadCraft::safeSpeed(const Scene& scene, const SceneObject& car, float speed, float wanted,
                           const Way& way, double time) {
  if (!found_ || generation_ != scene.generation()) find(scene);
  sidestep_ = {};
  passSigns(car);
  wanted = limitAhead(car, wanted);
  wanted = lightAhead(car, wanted);
  return usersAhead(car, speed, wanted, way, time);
}

// A sign counts once the car has gone past it in its lane, the way its face looks.
void RoadCraft::passSigns(const SceneObject& car) {
  const Vec3 now = car.position();
  const Vec3 before = lastPosition_.value_or(now);
  lastPosition_ = now;
  for (const Sign& sign : signs_) {
    if (!sign.object->activeInHierarchy()) continue;
    const Vec2 along = headingOf(*sign.object);
    if (dot2(headingOf(car), along) < kFacing) continue;
    const Vec2 at = ground(sign.object->position());
    const float was = dot2(ground(before) - at, along);
    const float is = dot2(ground(now) - at, along);
    const float side = dot2(ground(now) - at, rightOf(along));
    if (was < 0 && is >= 0 && std::abs(side) <= sign.halfWidth + kSideRoom * 2) {
      limitKmh_ = sign.kmh;
    }
  }
}

// Within the limit in force, and slowing before a sign of a lower one so as to pass it at that.
float RoadCraft::limitAhead(const SceneObject& car, float wanted) const {
  if (limitKmh_) wanted = std::min(wanted, *limitKmh_ / kKmhPerMs);
  const Vec2 heading = headingOf(car);
  for (const Sign& sign : signs_) {
    const float limit = sign.kmh / kKmhPerMs;
    if (limit >= wanted || !sign.object->activeInHierarchy()) continue;
    if (dot2(heading, headingOf(*sign.object)) < kFacing) continue;
    const Vec2 toSign = ground(sign.object->position()) - ground(car.position());
    const float ahead = dot2(toSign, headingOf(*sign.object));
    const float side = dot2(toSign, rightOf(headingOf(*sign.object)));
    if (ahead <= 0 || ahead > kSignSight || std::abs(side) > sign.halfWidth + kSideRoom * 2) {
      continue;
    }
    wanted = std::min(wanted, speedToReach(limit, ahead - kCarHalf.y, kYielding));
  }
  return wanted;
}

// A light shows red when its red lamp shines and its green one does not; the lamps face the road
// the light governs, so it stops only cars driving towards its face. A car whose front is past
// the line already goes on.
float RoadCraft::lightAhead(const SceneObject& car, float wanted) const {
  const Vec2 heading = headingOf(car);
  for (const SignalLight& light : lights_) {
    if (!lit(light.red) || lit(light.green)) continue;
    const Vec2 lampsFace = unit(ground(light.red->position()) - ground(light.object->position()),
                                headingOf(*light.object) * -1);
    if (dot2(heading, lampsFace) > -kFacing) continue;
    const Vec2 toLight = ground(light.object->position()) - ground(car.position());
    const float ahead = dot2(toLight, heading);
    if (ahead <= 0 || ahead > kLightSight ||
        std::abs(dot2(toLight, rightOf(heading))) > kLightSide) {
      continue;
    }
    const float gap = ahead - kCarHalf.y - kStopLine;
    if (gap > -kStopLine) wanted = std::min(wanted, stoppingSpeed(gap));
  }
  return wanted;
}

// Every other road user the car's way meets, but for those it cannot keep clear of by
// stopping: one inside it (its own driver), and a car behind in its line coming its way, which
// keeps its own distance.
float RoadCraft::usersAhead(const SceneObject& car, float speed, float wanted, const Way& way,
                            double time) {
  const Footprint standing{ground(car.position()), headingOf(car), halfOf(car, kCarHalf)};
  for (User& user : users_) {
    if (!user.object->activeInHierarchy() || inside(*user.object, car) ||
        inside(car, *user.object)) {
      continue;
    }
    const Footprint now{ground(user.object->position()), headingOf(*user.object), user.half};
    if (overlaps(standing, Footprint{now.centre, now.forward, {}}) || follows(now, standing)) {
      continue;
    }
    // A car standing for this one (it sees it in its way) would stand for ever if this one
    // stood for it too: this one goes by it with less room, as a driver squeezes past.
    const bool waiting = waitsFor(user.body, now, standing);
    const Room& room = waiting ? kTightRoom : kRoom;
    const Vec2 velocity = user.body ? ground(user.body->velocity()) : Vec2{};
    // How fast it turns, from its heading a frame ago (not from an older look: a stale heading
    // would make a turn of a straight road).
    const double since = time - user.lastSeen;
    const float turnRate =
        since > 0 && since < kFreshLook
            ? signedAngle(user.lastHeading, now.forward) / static_cast<float>(since)
            : 0.0f;
    user.lastSeen = time;
    user.lastHeading = now.forward;
    const std::vector<Footprint> track = trackOf(now, velocity, turnRate);
    const auto meeting = conflictAlong(track, standing.half, speed, wanted, way, room);
    if (!meeting) continue;
    // Its way past a car waiting for it blocked, a driver steers wide of it.
    if (waiting) {
      if (const auto wide = wideOf(track, standing.half, speed, wanted, way, room)) {
        sidestep_ = {wide->x, 0, wide->y};
        continue;
      }
    }
    // The car gives way before the other's path: it stays behind one going its way, short of
    // anyone standing, and out of the path of one crossing its way or coming the other way.
    wanted = std::min(wanted,
                      stoppingSpeed(entryAlong(track, standing.half, way, kGiveWayRoom, *meeting)));
  }
  return wanted;
}

}  // namespace glowplug
