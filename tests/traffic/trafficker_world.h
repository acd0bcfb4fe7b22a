// A night road for the trafficker's tests: the town's layers and its rule that walkers pass
// through car bodies, flat ground, the town's clock standing at a chosen hour, the telephone,
// the trafficker's car (the real piece) waiting at the origin facing +z, its start trigger
// across the victim's lane at x = 6, the victim (a taxi-sized body the test drives at a set
// speed along that lane), the kidnapping screen and a walking player far off. Frames run at 50
// a second, one physics step each.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/units.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "taxi/phone_processing_unit.h"
#include "tests/traffic/traffic_road.h"
#include "traffic/trafficker_ai.h"
#include "world/day_cycle.h"

namespace glowplug::test {

// The clock and the telephone are switched off: the clock keeps the hour the test sets, and the
// telephone's own calls stay out of the way while its spooky call can still be armed.
inline constexpr const char* kTraffickerRoadScene = R"({
  "layers": {"Default": 0, "WalkingPlayer": 3, "Ground": 7, "Car": 9},
  "physics": {"ignore": [["WalkingPlayer", "Car"]]},
  "objects": [
    {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Sun", "components": [{"type": "DayCycle", "enabled": false, "RealTime": 23}]},
    {"name": "Phone", "components": [{"type": "PhoneProcessingUnit", "enabled": false}]},
    {"piece": "pieces/trafficker.json", "name": "Trafficker", "position": [0, 0.1, 0],
     "set": {"Sensor#TraffickerAI.Victim": "/Taxi", "Sensor#TraffickerAI.VictimRB": "/Taxi",
             "Sensor#TraffickerAI.KidnappingScreen": "/KidnappingScreen",
             "Sensor#TraffickerAI.MainCharacter": "/Player",
             "Sensor#TraffickerAI.MainCharacterController": "/Player",
             "Sensor#TraffickerAI.MovementOfTheMainCharacter": "/Player",
             "Sensor#TraffickerAI.VectorOfThePlace": [60, 1, -40]}},
    {"name": "Start", "position": [6, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 3]},
                    {"type": "TraffickerChase", "DayNightScript": "/Sun",
                     "TraffickerScript": "/Trafficker/Sensor", "PhoneProcessorMain": "/Phone"}]},
    {"name": "Taxi", "tag": "Car", "layer": "Car", "position": [6, 0.9, -40],
     "components": [{"type": "Rigidbody", "mass": 1400, "useGravity": false,
                     "constraints": "FreezeRotation"},
                    {"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]},
    {"name": "KidnappingScreen", "active": false},
    {"name": "Player", "tag": "Player", "layer": "WalkingPlayer", "position": [-30, 1, 0],
     "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.35},
                    {"type": "PlayerMovement", "controller": "Player", "gravity": -9.81}]}]})";

class TraffickerRoad : public TrafficWorld<TraffickerRoad, TraffickerAI> {
 public:
  TraffickerRoad() : TrafficWorld(kTraffickerRoadScene, 2) {}

  // A value of the trafficker piece, such as "Sensor#TraffickerAI.DurationOfTheChase".
  TraffickerRoad& set(const std::string& key, const nlohmann::json& value) {
    scene_["objects"][3]["set"][key] = value;
    return *this;
  }
  TraffickerRoad& hour(float h) {
    scene_["objects"][1]["components"][0]["RealTime"] = h;
    return *this;
  }

  // Loads the scene and runs its first frame.
  void start() {
    load("trafficker_road.json");
    car = scene->find("Trafficker");
    driver = scene->find("Trafficker/Sensor")->component<TraffickerAI>();
    taxi = scene->find("Taxi");
    taxiBody = taxi->component<Rigidbody>();
    phone = scene->find("Phone")->component<PhoneProcessingUnit>();
    clock = scene->find("Sun")->component<DayCycle>();
    engine.frame();
  }

  // The victim drives along its lane (+z) at `kmh` from now on, every frame.
  void driveTaxi(float kmh) { taxiKmh = kmh; }
  // Runs on, keeping the victim at its speed, calling `each` after every frame.
  void run(double untilSeconds, const std::function<void()>& each = {}) {
    runUntil(untilSeconds, [&] {
      taxiBody->setVelocity({0, 0, metresPerSecondFromKmh(taxiKmh)});
      if (each) each();
    });
  }
  // The victim driven at `kmh` until it has passed the start trigger, then held there.
  void passTheStart(float kmh, double untilSeconds) {
    driveTaxi(kmh);
    run(untilSeconds);
  }

  float speedKmh() const {
    return kmhFromMetresPerSecond(car->component<Rigidbody>()->velocity().length());
  }
  float gap() const { return distance(car->position(), taxi->position()); }

  SceneObject* taxi = nullptr;
  Rigidbody* taxiBody = nullptr;
  PhoneProcessingUnit* phone = nullptr;
  DayCycle* clock = nullptr;
  float taxiKmh = 0;
};

}  // namespace glowplug::test
