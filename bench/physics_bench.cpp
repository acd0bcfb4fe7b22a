// One physics step of a town-sized world: flat ground, 40 static buildings, 20 cars driving on
// four wheels, 30 trigger zones and one walking character; and of a town ten times that size
// (ten such quarters side by side), whose step should cost no more than ten times as much.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

// Builds the town in code, runs it for 50 untimed frames and then times engine.frame(), once for
// each number of quarters. Components are added by looking their type up in the registry, so all
// types must be registered before the scene is built. BenchWalker's hook uses its controller
// pointer unchecked, so the pointer has to be set before the first frame.
class BenchWalker : public Component {
  GLOWPLUG_COMPONENT(BenchWalker)
 public:
  CharacterController* controller = nullptr;
  // One step's share of a velocity, 0.02 being 1/50 of a second: 0.03 along x, 0.02 along z and
  // 0.01 down.
  void onPhysicsStep() override { controller->Move(Vec3{1.5f, -0.5f, 1.0f} * 0.02f); }
  static void reflect(Reflector<BenchWalker>&) {}
};

template <class T>
T& add(Scene& s, const Registry& reg, SceneObject& o) {
  // T must already be in the registry, as the result of find is dereferenced without a check.
  return s.add<T>(o, *reg.find(T::kTypeName));
}

void buildCar(Scene& s, const Registry& reg, Vec3 at) {
  SceneObject& car = s.createObject("Car");
  car.setLocalPosition(at);
  auto& body = add<Rigidbody>(s, reg, car);
  body.mass = 1400;
  auto& shell = add<BoxCollider>(s, reg, car);
  shell.size = {1.7f, 0.6f, 4.4f};
  shell.center = {0, 0.45f, 0};
  // The wheels are children of the car, so these places are relative to it.
  for (Vec3 p : {Vec3{-0.75f, 0, 1.35f}, Vec3{0.75f, 0, 1.35f}, Vec3{-0.75f, 0, -1.35f},
                 Vec3{0.75f, 0, -1.35f}}) {
    SceneObject& w = s.createObject("Wheel", &car);
    w.setLocalPosition(p);
    auto& wheel = add<WheelCollider>(s, reg, w);
    wheel.radius = 0.32f;
    // The rear pair (negative z) drives and the front pair steers, set once here and left so for
    // the whole run.
    if (p.z < 0) wheel.motorTorque = 300;
    if (p.z > 0) wheel.steerAngle = 5;
  }
}

void BM_PhysicsStepTown(benchmark::State& state) {
  Registry reg;
  registerEngineTypes(reg);
  // Adds the physics types only if the call above has not, so they are not registered twice.
  if (!reg.find("Rigidbody")) registerPhysicsTypes(reg);
  reg.add<BenchWalker>();
  Engine engine(reg, [](Engine&, const std::string&) { return nullptr; });
  engine.targetFrameRate = 50;  // one physics step a frame
  auto scene = std::make_unique<Scene>(engine, "Town");
  Scene& s = *scene;
  add<PlaneCollider>(s, reg, s.createObject("Ground"));
  const int quarters = static_cast<int>(state.range(0));
  for (int q = 0; q < quarters; ++q) {
    // Quarters lie 600 apart along x while the houses of one span only -210 to 210, so neighbours
    // don't overlap.
    const float dx = static_cast<float>(q * 600);
    for (int i = 0; i < 40; ++i) {
      SceneObject& house = s.createObject("House" + std::to_string(i));
      // House 9 is in column 1 of row 1: x = 60 - 210 = -150 and z = 60 - 120 + 25 = -35. At y =
      // 4, half its height of 8, it stands on y = 0.
      house.setLocalPosition({static_cast<float>((i % 8) * 60 - 210) + dx, 4,
                              static_cast<float>((i / 8) * 60 - 120) + 25});
      add<BoxCollider>(s, reg, house).size = {12, 8, 12};
    }
    for (int i = 0; i < 30; ++i) {
      SceneObject& zone = s.createObject("Zone" + std::to_string(i));
      zone.setLocalPosition({static_cast<float>((i % 6) * 70 - 175) + dx, 1.5f,
                             static_cast<float>((i / 6) * 40 - 80)});
      auto& box = add<BoxCollider>(s, reg, zone);
      box.size = {8, 3, 8};
      box.isTrigger = true;
    }
    for (int i = 0; i < 20; ++i) {
      buildCar(s, reg,
               {static_cast<float>((i % 5) * 70 - 140) + dx, 0.6f,
                static_cast<float>((i / 5) * 40 - 70)});
    }
  }
  // Created outside the loop: there is one walker however many quarters there are.
  SceneObject& player = s.createObject("Player");
  player.setLocalPosition({0, 1.1f, -100});
  auto& cc = add<CharacterController>(s, reg, player);
  add<BenchWalker>(s, reg, player).controller = &cc;
  engine.setScene(std::move(scene));
  for (int i = 0; i < 50; ++i) engine.frame();  // settle on the springs, get rolling
  // Times the whole frame, the walker's hook included, not the physics step alone.
  for (auto _ : state) engine.frame();
  state.SetLabel("per physics step");
}
// Ten quarters make 400 houses, 300 zones and 200 cars, to set against the run with one.
BENCHMARK(BM_PhysicsStepTown)->Arg(1)->Arg(10)->ArgName("quarters")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glowplug
