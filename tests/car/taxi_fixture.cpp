/*
 * Builds the taxi test scenes in two ways. TaxiScene parses a shared JSON taxi, merges each
 * suite's additions into it and dumps it as text, which LoadedTaxiTest loads into the engine
 * before looking up the components the tests drive. SteppedScene instead creates objects directly
 * in a scene and advances the engine until its own probe has counted enough physics steps. Both
 * run on a TaxiWorld, which registers the game types and fixes the frame rate.
 */
#include "tests/car/taxi_fixture.h"

#include <stdexcept>
#include <utility>

#include "engine/physics/box_collider.h"
#include "engine/scene_loader.h"
#include "game/game_types.h"

namespace glowplug::test {
namespace {

constexpr const char* kSharedTaxi = R"({
  "assets": {
    "materials": [],
    "clips": [{"name": "StarterLoop", "length": 10}, {"name": "EngineLoop", "length": 10},
              {"name": "ExhaustLoop", "length": 10}, {"name": "WhineLoop", "length": 10}]
  },
  "objects": [
    {"name": "Taxi",
     "components": [
       {"type": "Rigidbody", "mass": 1400, "drag": 0},
       {"type": "BoxCollider", "size": [1.7, 0.6, 4.4], "center": [0, 0.45, 0]},
       {"type": "MarcedesPowertrain",
        "Gears": 0, "isPowered": false, "CurrentRPM": 0, "TraveledDistance": 0,
        "IdleRPM": 750, "MinRPM": 300, "MaxRPM": 4800, "MultiplierRPM": 600, "DividerRPM": 300,
        "CurrentTemperature": 30, "EngineTemperatureMultiplier": 20000,
        "EngineTemperatureDivider": 3, "HeaterPlugTime": 2,
        "CoolantCapacity": 1, "CoolantDivider": 0.01, "OilCapacity": 4, "OilDivider": 1000000,
        "BrakeFluidCapacity": 1, "BrakeFluidDivider": 0.05,
        "FuelTankCapacity": 40, "FuelConsumption": 100000,
        "EngineTorque": 300, "BrakeTorque": 500, "SteerAngle": 30, "FinalGearRatio": 3,
        "GearRatios": [3.5, 2.2, 1.4, 1.0, 3.2], "TorqueSpeeds": [1, 0.8, 0.6, 0.5, 1],
        "CarParenterScript": "Taxi/Seat", "CarBody": "Taxi",
        "WheelFL": "Taxi/WheelFL", "WheelFR": "Taxi/WheelFR",
        "WheelRL": "Taxi/WheelRL", "WheelRR": "Taxi/WheelRR",
        "StarterSource": "Taxi/Starter", "EngineSource": "Taxi/Engine",
        "ExhaustSource": "Taxi/Exhaust", "GearBoxWhining": "Taxi/Whine",
        "Throttle_Pedal": "Taxi/Throttle"}],
     "children": [
       {"name": "WheelFL", "position": [-0.75, 0, 1.35], "components": [{"type": "WheelCollider", "radius": 0.32}]},
       {"name": "WheelFR", "position": [0.75, 0, 1.35], "components": [{"type": "WheelCollider", "radius": 0.32}]},
       {"name": "WheelRL", "position": [-0.75, 0, -1.35], "components": [{"type": "WheelCollider", "radius": 0.32}]},
       {"name": "WheelRR", "position": [0.75, 0, -1.35], "components": [{"type": "WheelCollider", "radius": 0.32}]},
       {"name": "Seat", "components": [{"type": "CarParenter"}]},
       {"name": "Starter", "components": [{"type": "AudioSource", "clip": "StarterLoop", "loop": true, "enabled": false}]},
       {"name": "Engine", "components": [{"type": "AudioSource", "clip": "EngineLoop", "loop": true, "enabled": false}]},
       {"name": "Exhaust", "components": [{"type": "AudioSource", "clip": "ExhaustLoop", "loop": true, "enabled": false}]},
       {"name": "Whine", "components": [{"type": "AudioSource", "clip": "WhineLoop", "loop": true, "enabled": false}]},
       {"name": "Throttle", "components": [{"type": "Slider"}]}
     ]}
  ]
})";

constexpr const char* kGround = R"({"name": "Ground", "components": [{"type": "PlaneCollider"}]})";

}  // namespace

TaxiWorld::TaxiWorld() {
  registerGameTypes(registry);
  // Gives 1 / 50 = 0.02 s a frame, which the conversion in seconds() relies on.
  engine.targetFrameRate = 50;
}

// ---- TaxiScene -----------------------------------------------------------------------------

TaxiScene::TaxiScene(bool floating) : scene_(nlohmann::json::parse(kSharedTaxi)) {
  component("Rigidbody")["useGravity"] = !floating;
  if (!floating) {
    // The ground goes in at the front because taxiObject() takes the last object as the taxi.
    scene_["objects"].insert(scene_["objects"].begin(), nlohmann::json::parse(kGround));
  }
}

TaxiScene& TaxiScene::assets(std::string_view json) {
  const nlohmann::json more = nlohmann::json::parse(json);
  for (const auto& [kind, entries] : more.items()) {
    // A kind the shared assets lack starts as null, and push_back turns it into an array.
    for (const auto& entry : entries) scene_["assets"][kind].push_back(entry);
  }
  return *this;
}

TaxiScene& TaxiScene::taxi(std::string_view json) {
  // The merge is shallow: a key given here replaces the shared value whole, so passing "children"
  // would drop the wheels and the seat. Use children() to append.
  taxiObject().update(nlohmann::json::parse(json));
  return *this;
}

TaxiScene& TaxiScene::body(std::string_view json) {
  component("Rigidbody").update(nlohmann::json::parse(json));
  return *this;
}

TaxiScene& TaxiScene::powertrain(std::string_view json) {
  // Arrays are replaced, not merged: a suite that changes one entry of GearRatios has to give all
  // five.
  component("MarcedesPowertrain").update(nlohmann::json::parse(json));
  return *this;
}

TaxiScene& TaxiScene::children(std::string_view json) {
  const nlohmann::json more = nlohmann::json::parse(json);
  for (const auto& child : more) taxiObject()["children"].push_back(child);
  return *this;
}

// Returns a reference into scene_, so edits made through it end up in text().
nlohmann::json& TaxiScene::component(std::string_view type) {
  for (auto& c : taxiObject()["components"]) {
    if (c["type"] == type) return c;
  }
  // Stops a test with a mistyped component name instead of letting it edit nothing.
  throw std::logic_error("the shared taxi has no " + std::string(type));
}

// ---- LoadedTaxiTest ------------------------------------------------------------------------

void LoadedTaxiTest::loadTaxi(const std::string& sceneText, const std::string& fileLabel) {
  // Every load brings a new scene, so the pointers below are looked up again each time; those from
  // an earlier load must not be kept.
  engine.setScene(loadSceneFromText(engine, sceneText, fileLabel, "."));
  Scene& s = *engine.scene();
  car = s.find("Taxi")->component<MarcedesPowertrain>();
  seat = s.find("Taxi/Seat")->component<CarParenter>();
  body = s.find("Taxi")->component<Rigidbody>();
  frames(1);
}

// ---- SteppedScene --------------------------------------------------------------------------

SteppedScene::SteppedScene(int settle) : settleSteps(settle) {
  // The count rises before the hook runs, so beforeStep sees 1 on the first step. The lambda holds
  // this, so the SteppedScene must stay where it was constructed.
  script = &stepProbe("Script", [this] {
    ++step;
    if (beforeStep) beforeStep(step);
  });
}

SceneObject& SteppedScene::ground(const char* name, Vec3 size, float grade) {
  SceneObject& ground = scene->createObject(name);
  // The minus sign makes the +z end rise for a positive grade: 0.1 gives about -5.7 degrees.
  ground.setLocalRotation(Quat::euler(-std::atan(grade) * mathf::kRad2Deg, 0, 0));
  ground.setLocalPosition({0, -0.5f, 0});
  add<BoxCollider>(ground).size = size;
  return ground;
}

Probe& SteppedScene::stepProbe(const char* name, std::function<void()> onStep) {
  Probe& probe = world.probe(*scene, scene->createObject(name), name);
  probe.logFrames = false;
  probe.onStepDo = [onStep = std::move(onStep)](Probe&) { onStep(); };
  return probe;
}

void SteppedScene::runSteps(int n) {
  // The target is relative to the steps already run, and a frame that runs two steps can pass it
  // by one. start() must come first, as only the running probe advances the count.
  const int target = step + n;
  while (step < target) world.engine.frame();
}

}  // namespace glowplug::test
