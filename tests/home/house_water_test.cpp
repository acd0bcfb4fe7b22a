// The cottage's water and its pipe valve: the flush that lasts the cistern's refill time, taps
// that switch their water at once at any time, and the valve wheel that turns for one second per
// operation, all operated through the interaction targets of scenes/pieces/house_water.json.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/particle_effect.h"
#include "engine/physics/collider.h"
#include "home/simple_water_supply.h"
#include "home/valve_piper_rotator.h"
#include "player/interactor.h"
#include "tests/home/water_fixture.h"

namespace glowplug {
namespace {

using test::WaterScene;

// The water running now, "basin+shower" or "-"; an active stream that does not play shows as
// "name?".
std::string water(const WaterScene& house) {
  static const std::vector<std::pair<const char*, const char*>> streams = {
      {"basin", "Washbasin/Water"},
      {"shower", "Shower/Water"},
      {"kitchen", "KitchenSink/Water"},
      {"toilet", "Toilet/Water"}};
  std::string out;
  for (const auto& [name, path] : streams) {
    SceneObject& stream = house.at(path);
    if (!stream.activeSelf()) continue;
    out += std::string(out.empty() ? "" : "+") + name;
    if (!stream.component<ParticleEffect>()->isPlaying()) out += "?";
  }
  return out.empty() ? "-" : out;
}

std::string pathOf(const std::string& action) {
  if (action == "basin") return "Washbasin/Tap";
  if (action == "shower") return "Shower/Tap";
  if (action == "kitchen") return "KitchenSink/Tap";
  if (action == "flush") return "Toilet/FlushButton";
  ADD_FAILURE() << "no action " << action;
  return "";
}

// Frame by frame over a flush of six seconds (300 frames): presses at the given frames, and the
// log of the button's travel, the water and the sounds.
TEST(HouseWater, AFlushLastsTheRefillTimeAndIgnoresPressesMeanwhile) {
  auto house = WaterScene::house();
  SceneObject& button = house->at("Toilet/FlushButton");
  const float top = button.position().y;
  const std::vector<int> presses = {0, 1, 150, 299, 320};
  std::string log;
  bool down = false;
  std::string running = "-";
  for (int frame = 0; frame <= 640; ++frame) {
    for (int at : presses) {
      if (at == frame) house->interact("Toilet/FlushButton");
    }
    const bool isDown = button.position().y < top - 0.0149f;
    if (isDown != down) log += std::string(isDown ? " down@" : " up@") + std::to_string(frame);
    down = isDown;
    if (water(*house) != running) log += " " + water(*house) + "@" + std::to_string(frame);
    running = water(*house);
    house->frames(1);
  }
  EXPECT_EQ(log, " down@0 toilet@0 up@300 -@300 down@320 toilet@320 up@620 -@620");
  EXPECT_EQ(house->takeSounds(), "") << "the flush is silent";
  EXPECT_LT(std::abs(button.position().y - top), 1e-5f);
  EXPECT_FALSE(house->root<SimpleWaterSupply>().ToiletFlush);
}

// The taps have no lockout and no main valve: each switches its own water at once, during a
// flush too, and clicks every time.
TEST(HouseWater, EachTapSwitchesItsOwnWaterAtAnyTime) {
  auto house = WaterScene::house();
  const std::vector<std::string> actions = {"basin",   "basin", "basin",  "flush",  "shower",
                                            "kitchen", "basin", "shower", "kitchen"};
  std::string log;
  for (const std::string& action : actions) {
    house->interact(pathOf(action));
    log += (log.empty() ? "" : " ") + action + "=" + water(*house);
  }
  EXPECT_EQ(log,
            "basin=basin basin=- basin=basin flush=basin+toilet shower=basin+shower+toilet "
            "kitchen=basin+shower+kitchen+toilet basin=shower+kitchen+toilet "
            "shower=kitchen+toilet kitchen=toilet");
  std::string clicks;
  for (int i = 0; i < 8; ++i)
    clicks += (clicks.empty() ? "" : " ") + std::string("HouseWaterTap@.");
  EXPECT_EQ(house->takeSounds(), clicks) << "every tap press clicks, the flush is silent";
}

// A tap's handle turns by its vector when opened and back when closed: the sink taps share one
// vector, the shower has its own.
TEST(HouseWater, TapHandlesTurnOpenAndBack) {
  struct Tap {
    const char* action;
    Vec3 openTurn;
  };
  const std::vector<Tap> taps = {
      {"basin", {0, 90, 0}}, {"kitchen", {0, 90, 0}}, {"shower", {0, 0, -90}}};
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.action);
    auto house = WaterScene::house();
    SceneObject& handle = house->at(pathOf(tap.action));
    const Quat shut = handle.localRotation();
    house->interact(pathOf(tap.action));
    EXPECT_LT(Quat::angle(handle.localRotation(), shut * Quat::euler(tap.openTurn)), 0.01f);
    house->interact(pathOf(tap.action));
    EXPECT_LT(Quat::angle(handle.localRotation(), shut), 0.01f);
  }
}

// Frame by frame: the wheel turns only within the second after an accepted operation, 270
// degrees a second about its own Z, forwards and then backwards; a press inside the window does
// nothing.
TEST(HouseWater, TheValveWheelTurnsForOneSecondPerOperation) {
  auto house = WaterScene::house();
  SceneObject& wheel = house->at("SupplyPipe/ValveWheel");
  ValvePiperRotator& rotator = *wheel.component<ValvePiperRotator>();
  EXPECT_FALSE(rotator.enabled()) << "the wheel sleeps until it is operated";
  const Quat shut = wheel.localRotation();

  const std::vector<int> presses = {0, 25, 49, 60, 200};
  std::string log;
  Quat last = wheel.localRotation();
  bool turning = false;
  for (int frame = 0; frame <= 300; ++frame) {
    for (int at : presses) {
      if (at == frame) house->interact("SupplyPipe/ValveWheel");
    }
    house->frames(1);
    const bool moved = Quat::angle(wheel.localRotation(), last) > 1e-4f;
    if (moved != turning) log += std::string(moved ? " turn@" : " still@") + std::to_string(frame);
    turning = moved;
    last = wheel.localRotation();
    if (frame == 55) {
      EXPECT_TRUE(rotator.isOpen);
      EXPECT_TRUE(rotator.isProtected);
      EXPECT_LT(Quat::angle(wheel.localRotation(), shut * Quat::euler(0, 0, 270)), 0.5f);
    }
  }
  EXPECT_EQ(log, " turn@0 still@50 turn@60 still@110 turn@200 still@250");
  EXPECT_TRUE(rotator.isOpen);
  EXPECT_FALSE(rotator.enabled());
  EXPECT_TRUE(rotator.isProtected);
}

// Two operations a second apart: open, then closed again, the wheel where it started.
TEST(HouseWater, TwoValveOperationsReturnTheWheel) {
  auto house = WaterScene::house();
  SceneObject& wheel = house->at("SupplyPipe/ValveWheel");
  ValvePiperRotator& rotator = *wheel.component<ValvePiperRotator>();
  const Quat shut = wheel.localRotation();
  house->interact("SupplyPipe/ValveWheel");
  int frames = 0;
  while (!rotator.isProtected && frames < 100) {
    house->frames(1);
    ++frames;
  }
  ASSERT_TRUE(rotator.isProtected);
  house->interact("SupplyPipe/ValveWheel");
  house->frames(60);
  EXPECT_FALSE(rotator.isOpen);
  EXPECT_LT(Quat::angle(wheel.localRotation(), shut), 0.01f);
}

struct Sight {
  const char* target;
  Vec3 eye;  // a standing player's eye, in the room's coordinates
};

TEST(HouseWater, ThePlayerReachesEveryTargetFromTheRoom) {
  const std::vector<Sight> sights = {
      {"Shower/Tap", {-2.0f, 1.6f, 1.9f}},
      {"Washbasin/Tap", {-2.1f, 1.6f, 0.6f}},
      {"Toilet/FlushButton", {-2.0f, 1.6f, -1.6f}},
      {"KitchenSink/Tap", {1.95f, 1.6f, 0.5f}},
      {"SupplyPipe/ValveWheel", {-1.5f, 1.6f, 1.9f}},
  };
  const nlohmann::json eye = {
      {"name", "Eye"},
      {"components", {{{"type", "Interactor"}, {"interactableLayer", {"Interactable"}}}}}};
  for (const Sight& sight : sights) {
    SCOPED_TRACE(sight.target);
    auto house = WaterScene::house({}, nlohmann::json::array({eye}));
    SceneObject& view = *house->scene->find("Eye");
    SceneObject& target = house->at(sight.target);
    EXPECT_EQ(target.layer(), 6) << "on the Interactable layer";
    ASSERT_NE(target.component<Collider>(), nullptr) << "the ray needs a collider";
    view.setPose(sight.eye, Quat::lookRotation(target.position() - sight.eye));
    house->frames(1);
    Interactor& ray = *view.component<Interactor>();
    ASSERT_TRUE(ray.OnIn);
    EXPECT_EQ(ray.raycast.collider->object().path(), "HouseWater/" + std::string(sight.target));
    const std::string before = water(*house);
    ray.OnInteract();
    if (std::string(sight.target) == "SupplyPipe/ValveWheel") {
      EXPECT_FALSE(target.component<ValvePiperRotator>()->isProtected);
    } else {
      EXPECT_NE(water(*house), before);
    }
  }
}

}  // namespace
}  // namespace glowplug
