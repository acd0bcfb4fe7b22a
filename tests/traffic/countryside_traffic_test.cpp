// The countryside's traffic piece placed under "Traffic" in the real countryside scene: both cars
// lap their lanes, keep clear of what stands in the meadow, tap their brakes at the stop lines,
// and the real player stepping onto one lane stops that car only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/physics/wheel_collider.h"
#include "tests/support/game_registry.h"
#include "tests/traffic/way_points_world.h"

namespace glowplug {
namespace {

constexpr const char* kCars = "Traffic/CountrysideTraffic/Cars/";

// The countryside as it ships, with the traffic piece under "Traffic" unless it is there already.
nlohmann::json countrysideWithTraffic() {
  std::ifstream in(std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/countryside.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, true, true);
  for (auto& o : scene["objects"]) {
    if (o.value("name", "") != "Traffic") continue;
    bool placed = false;
    for (const auto& c : o["children"])
      placed = placed || c.value("name", "") == "CountrysideTraffic";
    if (!placed) o["children"].push_back({{"piece", "pieces/countryside_traffic.json"}});
  }
  return scene;
}

class Countryside {
 public:
  Countryside() {
    engine.targetFrameRate = 50;
    auto loaded = loadSceneFromText(engine, countrysideWithTraffic().dump(), "countryside.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
    for (const char* name : {"InnerCar", "OuterCar"}) {
      SceneObject* car = scene->find(std::string(kCars) + name);
      cars.push_back(car);
      drivers.push_back(car ? car->component<TrafficWayPoints>() : nullptr);
    }
    engine.frame();
  }
  double seconds() const { return engine.time().time - 1.0 / 50; }
  void runUntil(double untilSeconds, const std::function<void()>& each) {
    while (seconds() < untilSeconds - 1e-6) {
      engine.frame();
      each();
    }
  }
  int index(size_t car) const {
    return test::readField(*drivers[car], "WayPointsLenth").get<int>();
  }

  const Registry& registry = test::gameRegistry();
  Engine engine{registry, [](Engine& e, const std::string& name) {
                  return std::make_unique<Scene>(e, name);
                }};
  Scene* scene = nullptr;
  std::vector<SceneObject*> cars;
  std::vector<TrafficWayPoints*> drivers;
};

// Horizontal distance from (x, z) to a box [x0, x1] × [z0, z1] (0 inside).
float toBox(float x, float z, float x0, float x1, float z0, float z1) {
  const float dx = std::max({x0 - x, 0.0f, x - x1});
  const float dz = std::max({z0 - z, 0.0f, z - z1});
  return std::hypot(dx, dz);
}

// Horizontal distance from (x, z) to the centre line of a lane of the stadium loop: straights
// from x = -16 to 6, half circles round (-16, -26) and (6, -26) of radius `r`.
float offLane(float x, float z, float r) {
  if (x < -16) return std::abs(std::hypot(x + 16, z + 26) - r);
  if (x > 6) return std::abs(std::hypot(x - 6, z + 26) - r);
  return std::min(std::abs(z - (-26 + r)), std::abs(z - (-26 - r)));
}

TEST(CountrysideTraffic, BothCarsLapTheirLanesClearOfTheMeadowsThingsAndTapAtTheStopLines) {
  Countryside c;
  ASSERT_NE(c.drivers[0], nullptr);
  ASSERT_NE(c.drivers[1], nullptr);
  EXPECT_TRUE(c.engine.logLines().empty());
  const std::array<float, 2> radius = {12, 15.5f};
  std::array<int, 2> passed = {0, 0}, last = {0, 0}, taps = {0, 0};
  std::array<bool, 2> wasTapping = {false, false}, outOfOrder = {false, false};
  float nearest = 1000, worstLane = 0, slowest = 1000;
  c.runUntil(60, [&] {
    for (size_t i = 0; i < 2; ++i) {
      const int now = c.index(i);
      if (now != last[i]) {
        outOfOrder[i] = outOfOrder[i] || now != (last[i] + 1) % 20;
        ++passed[i];
        last[i] = now;
      }
      const bool tapping = c.drivers[i]->wheelFL->brakeTorque == 180;
      if (tapping && !wasTapping[i]) ++taps[i];
      wasTapping[i] = tapping;
      EXPECT_FALSE(test::readField(*c.drivers[i], "isHorn").get<bool>());
      const Vec3 p = c.cars[i]->position();
      nearest = std::min({nearest, std::hypot(p.x, p.z),              // the player's start
                          toBox(p.x, p.z, -3.8f, -2.2f, 2.7f, 3.3f),  // the radio table
                          toBox(p.x, p.z, 6, 14, 11, 17),             // the cottage
                          toBox(p.x, p.z, -26, -20, 24, 30),          // the woods
                          std::hypot(p.x - 30, p.z + 20)});           // the tractor
      if (c.seconds() > 8) {                                          // both up to speed
        worstLane = std::max(worstLane, offLane(p.x, p.z, radius[i]));
        slowest = std::min(slowest, test::readNumber(*c.drivers[i], "speed"));
      }
    }
  });
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_GE(passed[i], 60) << i;  // three laps of 20 points
    EXPECT_FALSE(outOfOrder[i]) << i;
    EXPECT_GE(taps[i], 3) << i;  // one stop line a lap
  }
  EXPECT_GE(nearest, 8);
  EXPECT_LT(worstLane, 1);
  EXPECT_GT(slowest, 25);  // the brake taps hardly slow them
}

// The player walks onto the inner lane's south straight: the inner car stops short of them and
// starts honking, the outer car in the other lane drives on; when the player goes, the inner car
// drives on too.
TEST(CountrysideTraffic, ThePlayerInOneLaneStopsThatCarOnly) {
  Countryside c;
  SceneObject* player = c.scene->find("Player");
  ASSERT_NE(player, nullptr);
  player->setPosition({-5, 1, -38});
  float closest = 1000;
  c.runUntil(30, [&] {
    closest = std::min(closest, distance(player->position(), c.cars[0]->position()));
  });
  TrafficWayPoints& inner = *c.drivers[0];
  EXPECT_TRUE(test::readField(inner, "isHorn").get<bool>());
  EXPECT_TRUE(inner.horn->enabled());
  EXPECT_LT(test::readNumber(inner, "speed"), 0.5f);
  EXPECT_GT(closest, 3);  // the car's front is 2.2 m ahead of its centre
  EXPECT_GT(test::readNumber(*c.drivers[1], "speed"), 25);
  EXPECT_FALSE(c.drivers[1]->horn->enabled());
  player->setPosition({0, 1, 0});
  c.runUntil(35, [] {});
  EXPECT_FALSE(inner.horn->enabled());
  EXPECT_GT(test::readNumber(inner, "speed"), 15);
}

}  // namespace
}  // namespace glowplug
