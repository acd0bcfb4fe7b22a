// The trafficker as the town places it: its car waits dark in the yard beside the main street,
// clear of every way the taxi's rides take, its start trigger lies across the street the rides
// use, and its kidnapping screen covers the whole HUD while it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/material.h"
#include "engine/physics/box_collider.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/game_scene.h"
#include "traffic/trafficker_ai.h"

namespace glowplug {
namespace {

using test::GameScene;

TEST(TownTrafficker, TheCarWaitsDarkWithItsEngineOff) {
  GameScene town("Town", 23);
  auto* driver = town.object("Trafficker/Sensor").component<TraffickerAI>();
  EXPECT_FALSE(driver->enabled());
  EXPECT_FALSE(town.object("Trafficker/Engine").activeSelf());
  EXPECT_FALSE(driver->TailLights->isKeywordEnabled(kEmissionKeyword));
  EXPECT_FALSE(town.object("KidnappingScreen").activeSelf());
  EXPECT_TRUE(town.object("TraffickerStart").activeSelf());
  EXPECT_EQ(driver->Victim, &town.object("Taxi"));
}

// Across the whole carriageway of the main street (x from -7.5 to -0.5).
TEST(TownTrafficker, TheStartTriggerSpansTheMainStreet) {
  GameScene town("Town", 23);
  SceneObject& start = town.object("TraffickerStart");
  const auto* box = start.component<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_LE(start.position().x - box->size.x / 2, -7.5f);
  EXPECT_GE(start.position().x + box->size.x / 2, -0.5f);
  // Within the car's 13 m reach of the lanes' middles, so the chase can begin.
  const Vec3 car = town.object("Trafficker").position();
  for (float lane : {-5.75f, -4.0f, -2.25f}) {
    EXPECT_LT(distance(car, Vec3{lane, car.y, start.position().z}), 13) << lane;
  }
}

// Every way a ride drives (the stand, each passenger's routes and zones, in driving order)
// passes the parked car with room for the taxi: its middle stays 3.5 m from the car's body.
TEST(TownTrafficker, TheWaitingCarStandsClearOfEveryRide) {
  GameScene town("Town", 23);
  SceneObject& car = town.object("Trafficker");
  auto clearance = [&](Vec3 p) {
    const Vec3 local = car.inverseTransformPoint(p);
    const float dx = std::max(std::abs(local.x) - 0.875f, 0.0f);
    const float dz = std::max(std::abs(local.z) - 2.3f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
  };
  auto leaves = [](SceneObject& route, std::vector<Vec3>& out, auto& self) -> void {
    for (SceneObject* child : route.children()) {
      if (child->children().empty()) {
        out.push_back(child->position());
      } else {
        self(*child, out, self);
      }
    }
  };
  const Vec3 stand = town.object("Roads/Stand").position();
  for (int n = 1; n <= 8; ++n) {
    const std::string p = "Passengers/P" + std::to_string(n);
    std::vector<Vec3> way{stand};
    leaves(town.object(p + "/ToPickup"), way, leaves);
    way.push_back(town.object(p + "/Pickup").position());
    leaves(town.object(p + "/ToDropoff"), way, leaves);
    way.push_back(town.object(p + "/Dropoff").position());
    leaves(town.object(p + "/WayBack"), way, leaves);
    way.push_back(stand);
    float nearest = 1000;
    for (size_t i = 1; i < way.size(); ++i) {
      for (float t = 0; t <= 1; t += 0.02f) {
        nearest = std::min(nearest, clearance(way[i - 1] + (way[i] - way[i - 1]) * t));
      }
    }
    EXPECT_GT(nearest, 3.5f) << p;
  }
}

// The screen comes after the HUD, the player's and the taxi's controls in scene order, so it is
// drawn over them and takes the touches meant for them.
TEST(TownTrafficker, TheKidnappingScreenCoversTheHud) {
  GameScene town("Town", 23);
  town.object("HUD/WatchAd").setActive(true);
  town.object("KidnappingScreen").setActive(true);
  town.frames(1);
  for (const char* widget : {"HUD/WatchAd", "Player/HUD/Walking/Jump", "Taxi/SeatButton"}) {
    SceneObject& w = town.object(widget);
    const Vec2 middle = w.component<UIElement>()->rect.center();
    EXPECT_EQ(town.engine().hitTest(middle), &town.object("KidnappingScreen")) << widget;
  }
}

}  // namespace
}  // namespace glowplug
