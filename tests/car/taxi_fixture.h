// What the taxi suites share: the engine with every game type at 50 frames a second, fields read
// and written by name, the taxi as scene data for the suites that load it, and a scene built in
// code with a physics-step counter for the suites that build their own car.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/fields.h"
#include "tests/support/probe.h"

namespace glowplug::test {

// ---- The world -----------------------------------------------------------------------------

// At 50 frames a second every frame after the first (which also runs the step primed at load)
// is one physics step of 0.02 s.
struct TaxiWorld : TestWorld {
  TaxiWorld();
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 50))); }
};

// ---- The taxi as scene data ----------------------------------------------------------------

// The taxi the scene-data suites load: a 1,400 kg body on four 0.32 m wheel colliders, the
// powertrain with the figures those suites work from, the seat, the starter, engine, exhaust and
// gearbox loops and the throttle slider. Each suite adds, as JSON text in scene-data form, what
// only it looks at.
class TaxiScene {
 public:
  // `floating` takes the ground and gravity away, so a speed given to the body holds.
  explicit TaxiScene(bool floating);
  // {"materials": [...], "clips": [...]}: appended to the shared assets.
  TaxiScene& assets(std::string_view json);
  // Keys of the Taxi object itself, such as "position".
  TaxiScene& taxi(std::string_view json);
  // More Rigidbody fields.
  TaxiScene& body(std::string_view json);
  // More MarcedesPowertrain fields and references.
  TaxiScene& powertrain(std::string_view json);
  // More children of the Taxi, after the shared ones.
  TaxiScene& children(std::string_view json);
  std::string text() const { return scene_.dump(); }

 private:
  nlohmann::json& taxiObject() { return scene_["objects"].back(); }
  nlohmann::json& component(std::string_view type);

  nlohmann::json scene_;
};

// A suite over the taxi loaded from scene data.
class LoadedTaxiTest : public ::testing::Test {
 protected:
  // Loads the scene and runs its first frame (two physics steps: the primed one and the frame's).
  void loadTaxi(const std::string& sceneText, const std::string& fileLabel);
  SceneObject* object(const std::string& path) const { return engine.scene()->find(path); }
  // The audio source on the Taxi's child `name`.
  AudioSource* source(const std::string& name) const {
    return object("Taxi/" + name)->component<AudioSource>();
  }
  // The game time the source's main clip started at.
  double startTime(const std::string& name) const {
    return readField(*source(name), "startTime").get<double>();
  }
  void frames(int n) { world.frames(n); }
  void seconds(double s) { world.seconds(s); }

  // The powertrain's fields by name.
  nlohmann::json field(const char* name) const { return readField(*car, name); }
  float number(const char* name) const { return field(name).get<float>(); }
  bool flag(const char* name) const { return field(name).get<bool>(); }
  void setField(const char* name, const nlohmann::json& value) { writeField(*car, name, value); }

  TaxiWorld world;
  Engine& engine = world.engine;
  MarcedesPowertrain* car = nullptr;
  CarParenter* seat = nullptr;
  Rigidbody* body = nullptr;
};

// ---- A scene built in code -----------------------------------------------------------------

// Objects go into `scene` until start() hands it to the engine. A script probe first in scene
// order counts the physics steps and calls `beforeStep` with the step's number; stepProbe()
// places more step hooks where they should run.
struct SteppedScene {
  // `settleSteps`: how many steps startAndSettle() gives the scene to come to rest.
  explicit SteppedScene(int settleSteps);

  template <class T>
  T& add(SceneObject& object) {
    return world.add<T>(*scene, object);
  }
  // A box of ground 1 m thick centred 0.5 m below the origin, tilted about x to `grade` (rise
  // over run).
  SceneObject& ground(const char* name, Vec3 size, float grade = 0);
  Probe& stepProbe(const char* name, std::function<void()> onStep);

  void start() { world.engine.setScene(std::move(building)); }
  void startAndSettle() {
    start();
    runSteps(settleSteps);
  }
  // Runs until `n` more physics steps have run.
  void runSteps(int n);

  TaxiWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = building.get();
  Probe* script = nullptr;
  int step = 0;
  int settleSteps;
  std::function<void(int)> beforeStep;
};

}  // namespace glowplug::test
