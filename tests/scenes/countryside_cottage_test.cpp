// The countryside's cottage as the scene data builds it: the lit-window panes lie on the walls'
// faces below the eaves, the cottage clock hangs on a wall, and the location starts by day.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/game_scene.h"
#include "world/day_night_cycle.h"

namespace glowplug {
namespace {

using test::GameScene;

constexpr float kOnTheFace = 0.03f;  // metres a pane or the clock may stand off a wall's face

// One wall of the cottage room, in the room's own coordinates: a box whose thinnest axis is
// across the wall.
struct Wall {
  std::string name;
  Vec3 middle, half;
  int across;

  // Whether `p` lies on one of the wall's two faces (within kOnTheFace) and inside the face's
  // rectangle; `face` is -1 or +1 for the side it lies on.
  bool holds(Vec3 p, int& face) const {
    const std::array<float, 3> q{p.x, p.y, p.z}, m{middle.x, middle.y, middle.z},
        h{half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (axis != across && std::abs(q[axis] - m[axis]) > h[axis] + 0.01f) return false;
    }
    for (int side : {-1, 1}) {
      if (std::abs(q[across] - (m[across] + side * h[across])) <= kOnTheFace) {
        face = side;
        return true;
      }
    }
    return false;
  }
};

std::vector<Wall> walls(const GameScene& countryside) {
  const SceneObject& room = countryside.object("Cottage");
  std::vector<Wall> found;
  for (const SceneObject* wall : countryside.object("Cottage/Walls").children()) {
    const Vec3 half = wall->shape.size * 0.5f;
    const int across = half.x < half.y && half.x < half.z ? 0 : (half.y < half.z ? 1 : 2);
    found.push_back({wall->name(), room.inverseTransformPoint(wall->position()), half, across});
  }
  return found;
}

// The wall whose face holds every point, or nullptr.
const Wall* wallHolding(const std::vector<Wall>& all, const std::vector<Vec3>& points) {
  for (const Wall& wall : all) {
    int first = 0, face = 0;
    bool allOn = true;
    for (size_t i = 0; i < points.size() && allOn; ++i) {
      allOn = wall.holds(points[i], face) && (i == 0 ? (first = face, true) : face == first);
    }
    if (allOn) return &wall;
  }
  return nullptr;
}

TEST(CountrysideCottage, EveryWindowPaneLiesOnAWallBelowTheEaves) {
  GameScene countryside("Countryside");
  const SceneObject& room = countryside.object("Cottage");
  const std::vector<Wall> all = walls(countryside);
  ASSERT_GE(all.size(), 5u);
  float eaves = 0;
  for (const Wall& wall : all) eaves = std::max(eaves, wall.middle.y + wall.half.y);
  int panes = 0;
  for (const SceneObject* o : countryside.scene().objects()) {
    if (o->shape.kind != Shape::Kind::Plane) continue;
    if (o->shape.material != "CottageWindows" && o->shape.material != "CottageLampGlass") continue;
    ++panes;
    const Vec3 size = o->shape.size * 0.5f;
    const Vec3 scale = o->lossyScale();
    std::vector<Vec3> corners;
    for (float u : {-1.0f, 1.0f}) {
      for (float v : {-1.0f, 1.0f}) {
        const Vec3 local{u * size.x * scale.x, 0, v * size.z * scale.z};
        corners.push_back(room.inverseTransformPoint(o->position() + o->rotation() * local));
      }
    }
    EXPECT_NE(wallHolding(all, corners), nullptr) << o->path() << " is off the walls";
    for (const Vec3& c : corners) {
      EXPECT_LE(c.y, eaves + 0.001f) << o->path() << " reaches above the eaves";
      EXPECT_GE(c.y, 0.3f) << o->path() << " reaches down to the ground";
    }
  }
  EXPECT_GE(panes, 4);
}

TEST(CountrysideCottage, TheCottageClockHangsOnAWall) {
  GameScene countryside("Countryside");
  const SceneObject& room = countryside.object("Cottage");
  const std::vector<Wall> all = walls(countryside);
  const SceneObject& clock = countryside.object("Sky/CottageClock");
  const SceneObject& dial = countryside.object("Sky/CottageClock/Dial");
  // The clock's back (its pivot object) on the face, the dial's middle just in front of it.
  const Vec3 back = room.inverseTransformPoint(clock.position());
  const Vec3 middle = room.inverseTransformPoint(dial.position());
  const Wall* wall = wallHolding(all, {back, middle});
  ASSERT_NE(wall, nullptr) << "the clock hangs in the air at " << back.x << ", " << back.y << ", "
                           << back.z;
  EXPECT_LT(back.y, wall->middle.y + wall->half.y);
}

// A new arrival sees the meadow by daylight; the clock is the scene's own, not the device's.
TEST(CountrysideCottage, TheLocationStartsOnAMorning) {
  for (int deviceHour : {0, 12, 20}) {
    GameScene countryside("Countryside", deviceHour);
    const auto* clock = countryside.object("Sky/Sun").component<DayNightCycle>();
    EXPECT_GT(clock->realTime, 7.2f) << deviceHour;
    EXPECT_LT(clock->realTime, 10.0f) << deviceHour;
    EXPECT_FALSE(countryside.object("Sky/Lamps/CottageRoom").activeSelf()) << deviceHour;
  }
}

}  // namespace
}  // namespace glowplug
