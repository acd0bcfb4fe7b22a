// The visibility zones of pieces/optimizer_zone.json round a room: what they show and hide as
// bodies go through, judged by what a player would see of the room's contents frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/renderer.h"
#include "tests/world/ambience_scene.h"

namespace glowplug::test {
namespace {

// A 6 m zone at the origin round a room whose sofa and lamp start hidden; the shelf's object
// stays active, its mesh starts undrawn.
const char* const kRoom = R"(
  {"name": "Room", "children": [
    {"name": "Sofa", "active": false, "shape": {"kind": "box", "size": [2, 0.8, 0.9]}},
    {"name": "Lamp", "active": false, "position": [2, 1, 0]},
    {"name": "Shelf", "position": [-2, 1, 2], "shape": {"kind": "box", "size": [1, 2, 0.4]},
     "components": [{"type": "BoxCollider", "size": [1, 2, 0.4]},
                    {"type": "Renderer", "enabled": false}]}]})";

std::string zoneWith(const std::string& set) {
  return std::string(kRoom) + R"(,
    {"piece": "pieces/optimizer_zone.json", "name": "Zone", "set": {)" +
         set + "}}";
}

const char* const kPlainZone = R"("#Optimizer.objects": ["Room/Sofa", "Room/Lamp"])";
const char* const kCarZone =
    R"("#Optimizer.objects": ["Room/Sofa", "Room/Lamp"], "#Optimizer.PlayerTag": "Car")";
const char* const kMeshZone =
    R"("#AdvencedOptimizer.Objects": ["Room/Sofa", "Room/Lamp"], "#AdvencedOptimizer.Meshes": ["Room/Shelf"])";

// What of the room is in sight: the active objects, and the shelf drawn or not while its object
// is active.
std::string inSight(const Ambience& a) {
  std::string out;
  for (const char* name : {"Sofa", "Lamp"}) {
    if (a.at(std::string("Room/") + name).activeInHierarchy()) out += std::string(" ") + name;
  }
  const SceneObject& shelf = a.at("Room/Shelf");
  if (shelf.activeInHierarchy()) {
    out += shelf.component<Renderer>()->enabled() ? " Shelf:drawn" : " Shelf:undrawn";
  }
  return "[" + (out.empty() ? out : out.substr(1)) + "]";
}

struct WalkCase {
  const char* name;
  const char* zone;  // the piece's "set" entries
  const char* body;
  float stopAt;        // x where the body stops; past the far side it goes right through
  const char* sights;  // each change of what is in sight, "[...]@frame"
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class VisibilityZoneWalk : public ::testing::TestWithParam<WalkCase> {};

// The body goes along the x axis through the 6 m zone at 10 m/s, 0.2 m a frame, from 6 m before
// it: a 0.5 m player first overlaps it in frame 14 and is clear of it in frame 47, the 1.8 m
// wide car in frames 11 and 50.
TEST_P(VisibilityZoneWalk, ShowsTheRoomOnlyWhileThePlayerIsInside) {
  const WalkCase& c = GetParam();
  Ambience a(zoneWith(c.zone));
  a.put(c.body, {-6, 1, 0});
  const std::string before = inSight(a);
  a.mark();
  std::string sights;
  std::string last = before;
  for (int k = 1; k <= 90; ++k) {
    const float x = std::min(-6 + 0.2f * static_cast<float>(k), c.stopAt);
    a.at(c.body).setPosition({x, 1, 0});
    a.frames(1);
    const std::string now = inSight(a);
    if (now != last) sights += (sights.empty() ? "" : " ") + now + "@" + std::to_string(k);
    last = now;
  }
  EXPECT_EQ(sights, c.sights) << "in sight before: " << before;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, VisibilityZoneWalk,
    ::testing::Values(WalkCase{"PlayerWalksThrough", kPlainZone, "PlayerBody", 100,
                               "[Sofa Lamp Shelf:undrawn]@14 [Shelf:undrawn]@47"},
                      WalkCase{"PlayerStopsInside", kPlainZone, "PlayerBody", 0,
                               "[Sofa Lamp Shelf:undrawn]@14"},
                      WalkCase{"CarDrivesThrough", kPlainZone, "CarBody", 100, ""},
                      WalkCase{"StrayRollsThrough", kPlainZone, "StrayBody", 100, ""},
                      WalkCase{"ZoneForTheCarOpensForTheCar", kCarZone, "CarBody", 100,
                               "[Sofa Lamp Shelf:undrawn]@11 [Shelf:undrawn]@50"},
                      WalkCase{"ZoneForTheCarIgnoresThePlayer", kCarZone, "PlayerBody", 100, ""},
                      WalkCase{"MeshesDrawnOnlyInside", kMeshZone, "PlayerBody", 100,
                               "[Sofa Lamp Shelf:drawn]@14 [Shelf:undrawn]@47"},
                      WalkCase{"MeshesIgnoreTheCar", kMeshZone, "CarBody", 100, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Two zones that share the sofa overlap between x = 1 and 3: leaving the first hides it even
// though the player is still inside the second, and coming into the second shows nothing new.
TEST(VisibilityZones, OverlappingZonesSharingAnObjectFightAndLeavingEitherHidesIt) {
  Ambience a(std::string(kRoom) + R"(,
    {"piece": "pieces/optimizer_zone.json", "name": "First", "set": {"#Optimizer.objects": ["Room/Sofa"]}},
    {"piece": "pieces/optimizer_zone.json", "name": "Second", "position": [4, 0, 0],
     "set": {"#Optimizer.objects": ["Room/Sofa"]}})");
  a.put("PlayerBody", {-6, 1, 0});
  a.mark();
  for (int k = 1; k <= 90; ++k) {
    a.at("PlayerBody").setPosition({-6 + 0.2f * static_cast<float>(k), 1, 0});
    a.frames(1);
  }
  EXPECT_EQ(a.takeLog(), "on:Room/Sofa@14 off:Room/Sofa@47");
}

}  // namespace
}  // namespace glowplug::test
