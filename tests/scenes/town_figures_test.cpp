// The people standing by the town's pick-up zones, as the town places them: each near a pick-up
// but outside every zone, more than 3 m from every ride's way and the traffic car's loop, with
// nothing solid to stop a walker or a car, and in motion: turned towards the taxi, the hailing
// arm swinging and the head glancing about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

// The waypoints below `route`: the objects with no children, depth first, as the autopilot and
// the traffic drivers read a route.
void waypointsOf(const SceneObject& route, std::vector<Vec3>& out) {
  if (route.children().empty()) {
    out.push_back(route.position());
    return;
  }
  for (const SceneObject* child : route.children()) waypointsOf(*child, out);
}

float flatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// On the ground, from `p` to the segment from `a` to `b`.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length = dx * dx + dz * dz;
  const float t =
      length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length, 0.0f, 1.0f);
  return flatDistance(p, {a.x + t * dx, 0, a.z + t * dz});
}

// Every way a car takes through the town: each passenger's ways to the pick-up, to the drop-off
// and back to the stand (from the stand and through the zones), and the traffic car's loop.
std::vector<std::vector<Vec3>> carWays(GameScene& town) {
  std::vector<std::vector<Vec3>> ways;
  const Vec3 stand = town.object("Roads/Stand").position();
  for (const SceneObject* passenger : town.object("Passengers").children()) {
    const std::string p = passenger->path();
    const Vec3 pickup = town.object(p + "/Pickup").position();
    const Vec3 dropoff = town.object(p + "/Dropoff").position();
    std::vector<Vec3> there{stand}, on{pickup}, back{dropoff};
    waypointsOf(town.object(p + "/ToPickup"), there);
    there.push_back(pickup);
    waypointsOf(town.object(p + "/ToDropoff"), on);
    on.push_back(dropoff);
    waypointsOf(town.object(p + "/WayBack"), back);
    back.push_back(stand);
    ways.insert(ways.end(), {there, on, back});
  }
  std::vector<Vec3> loop;
  waypointsOf(town.object("Traffic/TownTraffic/Route"), loop);
  loop.push_back(loop.front());
  ways.push_back(loop);
  return ways;
}

TEST(TownFigures, EachStandsByAPickUpClearOfEveryWayAndZone) {
  GameScene town("Town", 12);
  const auto& figures = town.object("Figures").children();
  ASSERT_GE(figures.size(), 3u);
  const auto ways = carWays(town);
  for (const SceneObject* figure : figures) {
    SCOPED_TRACE(figure->path());
    const Vec3 at = figure->position();
    float nearestWay = 1e9f;
    for (const auto& way : ways) {
      for (size_t i = 0; i + 1 < way.size(); ++i) {
        nearestWay = std::min(nearestWay, distanceToSegment(at, way[i], way[i + 1]));
      }
    }
    EXPECT_GT(nearestWay, 3.0f) << "too near a car's way";

    // Outside every pick-up and drop-off zone (4 x 7 m), and by one of the pick-ups.
    float nearestPickup = 1e9f;
    for (const SceneObject* passenger : town.object("Passengers").children()) {
      for (const char* zone : {"/Pickup", "/Dropoff"}) {
        const Vec3 z = town.object(passenger->path() + zone).position();
        EXPECT_FALSE(std::abs(at.x - z.x) < 2.5f && std::abs(at.z - z.z) < 4.0f)
            << "in " << passenger->path() << zone;
      }
      nearestPickup = std::min(
          nearestPickup, flatDistance(at, town.object(passenger->path() + "/Pickup").position()));
    }
    EXPECT_LT(nearestPickup, 10.0f) << "not by a pick-up";

    // Nothing of it stops a walker or a car.
    for (const SceneObject* part : town.scene().objects()) {
      if (part != figure && !part->isChildOf(figure)) continue;
      for (const Component* c : part->components()) {
        const auto* collider = dynamic_cast<const Collider*>(c);
        EXPECT_FALSE(collider && collider->enabled() && !collider->isTrigger)
            << part->path() << " has a solid collider";
      }
    }
  }
}

TEST(TownFigures, EachTurnsToTheTaxiHailsItAndGlancesAbout) {
  GameScene town("Town", 12);
  const Vec3 taxi = town.object("Taxi").position();
  std::vector<Quat> arms, heads;
  for (const SceneObject* figure : town.object("Figures").children()) {
    arms.push_back(town.object(figure->path() + "/Shoulder").localRotation());
    heads.push_back(town.object(figure->path() + "/Head").localRotation());
  }
  town.frames(60 * 10);
  size_t i = 0;
  for (const SceneObject* figure : town.object("Figures").children()) {
    SCOPED_TRACE(figure->path());
    const Vec3 towards = taxi - figure->position();
    const Vec3 facing = figure->forward();
    const float cosine = (facing.x * towards.x + facing.z * towards.z) /
                         (std::hypot(facing.x, facing.z) * std::hypot(towards.x, towards.z));
    EXPECT_GT(cosine, 0.99f) << "faces the taxi";
    // Over ten seconds the arm has swung and the head has turned at least once.
    const SceneObject& shoulder = town.object(figure->path() + "/Shoulder");
    const SceneObject& head = town.object(figure->path() + "/Head");
    bool armMoved = Quat::angle(shoulder.localRotation(), arms[i]) > 5;
    bool headMoved = Quat::angle(head.localRotation(), heads[i]) > 5;
    for (int f = 0; f < 600 && !(armMoved && headMoved); ++f) {
      town.frames(1);
      armMoved = armMoved || Quat::angle(shoulder.localRotation(), arms[i]) > 5;
      headMoved = headMoved || Quat::angle(head.localRotation(), heads[i]) > 5;
    }
    EXPECT_TRUE(armMoved) << "the arm hangs still";
    EXPECT_TRUE(headMoved) << "the head never turns";
    ++i;
  }
}

}  // namespace
}  // namespace glowplug
