// What the bicycle suites share: a flat meadow laid out as the countryside is (its layers, and
// the riding player kept apart from the bicycle's layer), the player as the game ships it
// (scenes/pieces/player.json) standing 2 m to the bicycle's left and facing it, and the bicycle
// (scenes/pieces/bicycle.json), both loaded through the scene loader. The engine runs at 50
// frames a second, so every frame after the first is one physics step of 0.02 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "bicycle/bicycle.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "game/game_types.h"
#include "player/player_movement.h"
#include "tests/support/fields.h"
#include "tests/support/probe.h"

namespace glowplug::test {

inline const nlohmann::json& meadowScene() {
  static const nlohmann::json scene = nlohmann::json::parse(R"({
    "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7,
               "RidingPlayer": 8, "Car": 9},
    "physics": {"ignore": [["RidingPlayer", "Default"]]},
    "objects": [
      {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
      {"piece": "pieces/bicycle.json", "name": "Bicycle",
       "set": {"#Bicycle.Player": "Player", "#Bicycle.PlayerCollider": "Player",
               "#Bicycle.playerMovement": "Player", "#Bicycle.AxisUI": "Player/HUD/Walking"}},
      {"piece": "pieces/player.json", "name": "Player"}
    ]
  })");
  return scene;
}

class Meadow {
 public:
  // `bicycleYaw` in degrees; `wirePlayer` false leaves the bicycle's player references unset;
  // `extra` lists more top-level objects.
  explicit Meadow(float bicycleYaw = 0, bool wirePlayer = true,
                  const nlohmann::json& extra = nlohmann::json::array()) {
    registerGameTypes(world.registry);
    engine.targetFrameRate = 50;
    nlohmann::json scene = meadowScene();
    nlohmann::json& bike = scene["objects"][1];
    nlohmann::json& rider = scene["objects"][2];
    bike["rotation"] = {0, bicycleYaw, 0};
    if (!wirePlayer) bike.erase("set");
    const Vec3 left = Quat::euler(0, bicycleYaw, 0) * Vec3::left();
    rider["position"] = {left.x * 2, 1.0, left.z * 2};
    rider["rotation"] = {0, bicycleYaw + 90, 0};
    for (const auto& o : extra) scene["objects"].push_back(o);
    engine.setScene(loadSceneFromText(engine, scene.dump(), "meadow.json",
                                      std::string(GLOWPLUG_SOURCE_DIR) + "/scenes"));
    bicycle = object("Bicycle")->component<Bicycle>();
    body = object("Bicycle")->component<Rigidbody>();
    player = object("Player");
    movement = player->component<PlayerMovement>();
    controller = player->component<CharacterController>();
    walkingPanel = object("Player/HUD/Walking");
    ridingPanel = object("Bicycle/Controls/Riding");
    frames(1);
  }

  SceneObject* object(const std::string& path) const { return engine.scene()->find(path); }
  Slider& slider(const char* name) const {
    return *object(std::string("Bicycle/Controls/Riding/") + name)->component<Slider>();
  }
  WheelCollider& wheel(const char* name) const {
    return *object(std::string("Bicycle/") + name)->component<WheelCollider>();
  }
  void frames(int n) { world.frames(n); }
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 50))); }

  nlohmann::json field(const char* name) const { return readField(*bicycle, name); }
  bool flag(const char* name) const { return field(name).get<bool>(); }
  float number(const char* name) const { return field(name).get<float>(); }

  // Walks forwards (+1) or backwards (-1) until the seat zone's flag reads `inside`; false if
  // it never did within 5 s.
  bool walkUntil(float direction, bool inside) {
    engine.input().setAxis("Vertical", direction);
    for (int i = 0; i < 250 && flag("isInTrigger") != inside; ++i) frames(1);
    engine.input().setAxis("Vertical", 0);
    return flag("isInTrigger") == inside;
  }
  void walkFor(float direction, double s) {
    engine.input().setAxis("Vertical", direction);
    seconds(s);
    engine.input().setAxis("Vertical", 0);
  }
  // Walks in and sits on; false if either failed.
  bool mount() {
    if (!walkUntil(1, true)) return false;
    bicycle->SeatIt();
    return flag("isSeated");
  }

  // How far the bicycle leans from upright, whatever way, in degrees.
  float tilt() const {
    const float c = mathf::clamp(dot(object("Bicycle")->up(), Vec3::up()), -1, 1);
    return std::acos(c) * mathf::kRad2Deg;
  }
  float kmh() const { return body->velocity().length() * 3.6f; }
  bool held() const {
    return body->constraints ==
           (RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  }

  // Every flag that sitting on and getting off touch, in one line.
  std::string state() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "zone=%d seated=%d riding=%d held=%d parent=%s layer=%d walker=%d "
                  "capsuleTrigger=%d walkPanel=%d ridePanel=%d",
                  flag("isInTrigger"), flag("isSeated"), bicycle->enabled(), held(),
                  player->parent() ? player->parent()->name().c_str() : "none", player->layer(),
                  movement->enabled(), controller->isTrigger, walkingPanel->activeSelf(),
                  ridingPanel->activeSelf());
    return text;
  }

  TestWorld world;
  Engine& engine = world.engine;
  Bicycle* bicycle = nullptr;
  Rigidbody* body = nullptr;
  SceneObject* player = nullptr;
  PlayerMovement* movement = nullptr;
  CharacterController* controller = nullptr;
  // Held here: paths into the player change while it rides as a child of the bicycle.
  SceneObject* walkingPanel = nullptr;
  SceneObject* ridingPanel = nullptr;
};

inline const std::string kStanding =
    "zone=0 seated=0 riding=0 held=1 parent=none layer=3 walker=1 capsuleTrigger=0 walkPanel=1 "
    "ridePanel=0";
inline const std::string kNear =
    "zone=1 seated=0 riding=0 held=1 parent=none layer=3 walker=1 capsuleTrigger=0 walkPanel=1 "
    "ridePanel=0";
inline const std::string kRiding =
    "zone=1 seated=1 riding=1 held=1 parent=Bicycle layer=8 walker=0 capsuleTrigger=1 "
    "walkPanel=0 ridePanel=1";

}  // namespace glowplug::test
