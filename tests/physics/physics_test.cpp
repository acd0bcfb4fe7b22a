// Bodies, ray casts, sphere checks and trigger timelines on the real Bullet world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

int stepCount = 0;

// Counts physics steps (it runs first in scene order) and runs a test's per-step script.
class StepScript : public Component {
  GLOWPLUG_COMPONENT(StepScript)
 public:
  std::function<void(int)> atStep;
  void onPhysicsStep() override {
    ++stepCount;
    if (atStep) atStep(stepCount);
  }
  static void reflect(Reflector<StepScript>&) {}
};

// Records the trigger hooks its object receives: "enter:Ball@36 stay:Ball@37..65 exit:Ball@66".
class TriggerLog : public Component {
  GLOWPLUG_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> entries;
  std::function<void(Collider&)> onEnter;
  std::string only;  // when set, hooks about other objects are left out of this log
  void onTriggerEnter(Collider& other) override {
    add("enter", other);
    if (onEnter) onEnter(other);
  }
  void onTriggerStay(Collider& other) override { add("stay", other); }
  void onTriggerExit(Collider& other) override { add("exit", other); }
  std::string text() const {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  static void reflect(Reflector<TriggerLog>&) {}

 private:
  void add(const std::string& kind, Collider& other) {
    if (!only.empty() && other.object().name() != only) return;
    const std::string head = kind + ":" + other.object().name() + "@";
    // Consecutive stays of one pair fold into a range.
    if (kind == "stay" && !entries.empty() && entries.back().rfind(head, 0) == 0) {
      std::string& last = entries.back();
      const auto dots = last.find("..");
      last = (dots == std::string::npos ? last : last.substr(0, dots)) + ".." +
             std::to_string(stepCount);
      return;
    }
    entries.push_back(head + std::to_string(stepCount));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    registerEngineTypes(reg);
    if (!reg.find("Rigidbody")) registerPhysicsTypes(reg);
    reg.add<StepScript>();
    reg.add<TriggerLog>();
    engine = std::make_unique<Engine>(reg, [](Engine&, const std::string&) { return nullptr; });
    // At 100 frames a second every other frame runs one 0.02 s step, never two.
    engine->targetFrameRate = 100;
    building = std::make_unique<Scene>(*engine, "Physics");
    scene = building.get();
    stepCount = 0;
    script = &add<StepScript>(object("Script"));
  }

  SceneObject& object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
    SceneObject& o = scene->createObject(name, parent);
    o.setLocalPosition(position);
    return o;
  }
  template <class T>
  T& add(SceneObject& o) {
    return scene->add<T>(o, *reg.find(T::kTypeName));
  }
  BoxCollider& box(SceneObject& o, Vec3 size, bool trigger = false) {
    auto& b = add<BoxCollider>(o);
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  // A floating ball that moves at a fixed velocity.
  Rigidbody& ball(SceneObject& o, Vec3 velocity, float radius = 0.5f) {
    auto& rb = add<Rigidbody>(o);
    rb.useGravity = false;
    rb.setVelocity(velocity);
    add<SphereCollider>(o).radius = radius;
    return rb;
  }
  void start() { engine->setScene(std::move(building)); }
  void runSteps(int n) {
    const int target = stepCount + n;
    while (stepCount < target) engine->frame();
  }

  Registry reg;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> building;
  Scene* scene = nullptr;
  StepScript* script = nullptr;
};

// ---- Bodies ----

struct FallCase {
  const char* name;
  float mass;
  bool useGravity;
  float drag;
};

TEST_F(PhysicsTest, FreeFallOverOneSecondMatchesHalfGTSquared) {
  const FallCase cases[] = {{"light", 1, true, 0},
                            {"heavy", 1400, true, 0},
                            {"weightless", 1, false, 0},
                            {"dragged", 1, true, 0.5f}};
  std::vector<Rigidbody*> bodies;
  float x = 0;
  for (const auto& c : cases) {
    SceneObject& o = object(c.name, {x, 100, 0});
    x += 10;
    auto& rb = add<Rigidbody>(o);
    rb.mass = c.mass;
    rb.useGravity = c.useGravity;
    rb.drag = c.drag;
    add<SphereCollider>(o);
    bodies.push_back(&rb);
  }
  start();
  runSteps(50);  // one second
  const float g = 9.81f, t = 1.0f, dt = 0.02f;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const float fell = 100 - bodies[i]->object().position().y;
    const float speed = -bodies[i]->velocity().y;
    if (!cases[i].useGravity) {
      EXPECT_FLOAT_EQ(fell, 0);
      continue;
    }
    if (cases[i].drag > 0) {
      // Drag keeps e^(-drag·t) of the speed it would have: well below free fall.
      EXPECT_LT(speed, g * t * 0.9f);
      EXPECT_GT(speed, g * t * 0.6f);
      continue;
    }
    // A fixed-step integrator lands within half a step's worth of speed over the second.
    EXPECT_NEAR(fell, 0.5f * g * t * t, 0.5f * g * dt * t + 0.01f);
    EXPECT_NEAR(speed, g * t, 1e-3f);
  }
}

// Air drag F = -k|v|v on a free body: v(t) = v0 / (1 + k v0 t / m), whatever the direction.
TEST_F(PhysicsTest, AirDragSlowsWithTheSquareOfTheSpeed) {
  struct Case {
    Vec3 direction;
    float mass, airDrag, v0;
  };
  const Case cases[] = {
      {{1, 0, 0}, 1, 0.1f, 10}, {{0, 0, -1}, 1400, 0.8f, 38}, {{0, 0, 1}, 2, 0, 5}};
  std::vector<Rigidbody*> bodies;
  float x = 0;
  for (const Case& c : cases) {
    Rigidbody& rb = ball(object("Ball", {x, 0, 0}), c.direction * c.v0);
    x += 50;
    rb.mass = c.mass;
    rb.airDrag = c.airDrag;
    bodies.push_back(&rb);
  }
  start();
  runSteps(50);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float expected = c.v0 / (1 + c.airDrag * c.v0 * 1.0f / c.mass);
    EXPECT_NEAR(bodies[i]->velocity().length(), expected, expected * 0.02f) << i;
    EXPECT_GT(dot(bodies[i]->velocity(), c.direction), 0) << i;
  }
}

TEST_F(PhysicsTest, BodyRestsOnStaticBoxAndKeepsItsObjectInStep) {
  box(object("Floor", {0, -0.5f, 0}), {20, 1, 20});
  SceneObject& crate = object("Crate", {0, 2, 0});
  auto& rb = add<Rigidbody>(crate);
  rb.mass = 10;
  box(crate, {1, 1, 1});
  start();
  runSteps(150);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rb.velocity().length(), 0, 0.05f);
}

TEST_F(PhysicsTest, ImpulseAndVelocityChangeAndConstraints) {
  SceneObject& a = object("A", {0, 0, 0});
  SceneObject& b = object("B", {10, 0, 0});
  SceneObject& c = object("C", {20, 0, 0});
  auto& ra = add<Rigidbody>(a);
  auto& rb = add<Rigidbody>(b);
  auto& rc = add<Rigidbody>(c);
  for (Rigidbody* r : {&ra, &rb, &rc}) {
    r->mass = 2;
    r->useGravity = false;
    add<SphereCollider>(r->object());
  }
  rc.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  start();
  runSteps(1);
  ra.AddForce({4, 0, 0}, ForceMode::Impulse);         // 4 N·s on 2 kg: 2 m/s
  rb.AddForce({4, 0, 0}, ForceMode::VelocityChange);  // 4 m/s whatever the mass
  rc.AddForce({4, 4, 0}, ForceMode::Impulse);         // x is frozen
  EXPECT_NEAR(ra.velocity().x, 2, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 4, 1e-4f);
  EXPECT_NEAR(rc.velocity().x, 0, 1e-4f);
  EXPECT_NEAR(rc.velocity().y, 2, 1e-4f);
  EXPECT_TRUE(rc.freezeRotation());
  // Constraints lifted just before a force free its axes at once (a can thrown from the hand).
  rc.constraints = RigidbodyConstraints::None;
  rc.AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rc.velocity().x, 2, 1e-4f);
  rc.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  rc.setVelocity({0, rc.velocity().y, 0});
  runSteps(50);
  EXPECT_NEAR(a.position().x, 2, 0.01f);
  EXPECT_NEAR(c.position().x, 20, 1e-4f);
  EXPECT_NEAR(c.position().y, 2, 0.01f);
}

TEST_F(PhysicsTest, BodyMovedByCodeOrThroughItsParentContinuesFromThere) {
  SceneObject& hand = object("Hand", {0, 5, 0});
  SceneObject& can = object("Can", {0, 0, 1}, &hand);
  auto& rb = add<Rigidbody>(can);
  rb.useGravity = false;
  rb.constraints = RigidbodyConstraints::All;
  add<SphereCollider>(can).radius = 0.1f;
  script->atStep = [&](int) { hand.setPosition(hand.position() + Vec3{0.1f, 0, 0}); };
  start();
  runSteps(10);
  EXPECT_NEAR(can.position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(can.position().z, 1.0f, 1e-4f);
  script->atStep = nullptr;
  can.setParent(nullptr);
  rb.useGravity = true;
  rb.constraints = RigidbodyConstraints::None;
  runSteps(10);
  EXPECT_NEAR(can.position().x, 1.0f, 1e-4f);
  EXPECT_LT(can.position().y, 5.0f);
}

// ---- Queries ----

struct RayCase {
  const char* name;
  LayerMask mask;
  float maxDistance;
  bool includeTriggers;
  const char* expectHit;  // nullptr: no hit
  float expectDistance;
};

TEST_F(PhysicsTest, RayHitsNearestColliderWithinMaskAndLength) {
  scene->layerNames[2] = "Far";
  scene->layerNames[4] = "Zones";
  box(object("Zone", {0, 0, 3}), {2, 2, 1}, true).object().setLayer(4);
  box(object("Near", {0, 0, 5}), {2, 2, 1});
  box(object("Far", {0, 0, 10}), {2, 2, 1}).object().setLayer(2);
  start();
  runSteps(1);
  const RayCase cases[] = {
      {"trigger first", kAllLayers, 100, true, "Zone", 2.5f},
      {"triggers left out", kAllLayers, 100, false, "Near", 4.5f},
      {"mask skips the zone", LayerMask{~(1u << 4)}, 100, true, "Near", 4.5f},
      {"mask of the far layer", LayerMask{1u << 2}, 100, true, "Far", 9.5f},
      {"too short", LayerMask{1u << 0}, 4.4f, true, nullptr, 0},
      {"just long enough", LayerMask{1u << 0}, 4.6f, true, "Near", 4.5f},
      {"empty mask", LayerMask{0}, 100, true, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = raycast(*engine->scene(), {0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit,
                               c.includeTriggers);
    ASSERT_EQ(found, c.expectHit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->object().name(), c.expectHit);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
}

TEST_F(PhysicsTest, RayFromInsideAColliderPassesThroughIt) {
  box(object("Around", {0, 0, 0}), {2, 2, 2});
  box(object("Ahead", {0, 0, 5}), {2, 2, 1});
  start();
  runSteps(1);
  RaycastHit hit;
  ASSERT_TRUE(raycast(*engine->scene(), {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->object().name(), "Ahead");
}

TEST_F(PhysicsTest, SphereCheckAndOverlapFollowCurrentPoses) {
  SceneObject& a = object("A", {0, 0, 0});
  add<SphereCollider>(a).radius = 0.5f;
  SceneObject& b = object("B", {1.2f, 0, 0});
  box(b, {1, 1, 1}, true).object().setLayer(3);
  start();
  runSteps(1);
  Scene& s = *engine->scene();
  EXPECT_TRUE(checkSphere(s, {0.9f, 0, 0}, 0.2f, kAllLayers));
  EXPECT_FALSE(checkSphere(s, {0.9f, 2, 0}, 0.2f, kAllLayers));
  EXPECT_FALSE(checkSphere(s, {1.2f, 0, 0}, 0.1f, kAllLayers, false));  // only the trigger there
  auto both = overlapSphere(s, {0.6f, 0, 0}, 0.3f, kAllLayers);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->object().name(), "A");
  EXPECT_EQ(both[1]->object().name(), "B");
  EXPECT_EQ(overlapSphere(s, {0.6f, 0, 0}, 0.3f, LayerMask{1u << 3}).size(), 1u);
  // Moved by code since the last step: queries see where it is now.
  a.setPosition({0, 10, 0});
  EXPECT_TRUE(checkSphere(s, {0, 10.4f, 0}, 0.2f, kAllLayers));
}

// A zone a body carries answers rays and sphere tests by its own name, where the body is now, and
// is left out where triggers do not count.
TEST_F(PhysicsTest, QueriesFindTheZonesABodyCarries) {
  SceneObject& car = object("Car", {0, 0, 5});
  add<Rigidbody>(car).useGravity = false;
  box(car, {1, 1, 1});
  box(object("Button", {0, 0, -1}, &car), {0.2f, 0.2f, 0.2f}, true);
  start();
  runSteps(1);
  Scene& s = *engine->scene();
  RaycastHit hit;
  ASSERT_TRUE(raycast(s, {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->object().name(), "Button");
  EXPECT_NEAR(hit.distance, 3.9f, 1e-3f);
  ASSERT_TRUE(raycast(s, {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit, false));
  EXPECT_EQ(hit.collider->object().name(), "Car");
  EXPECT_TRUE(checkSphere(s, {0, 0, 4}, 0.05f, kAllLayers));
  EXPECT_FALSE(checkSphere(s, {0, 0, 4}, 0.05f, kAllLayers, false));
  // Put somewhere else by code since the last step: found there, and no longer where it was.
  car.setPosition({0, 10, 5});
  EXPECT_TRUE(checkSphere(s, {0, 10, 4}, 0.05f, kAllLayers));
  EXPECT_FALSE(checkSphere(s, {0, 0, 4}, 0.05f, kAllLayers));
  ASSERT_TRUE(raycast(s, {0, 10, 0}, {0, 0, 1}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->object().name(), "Button");
}

// A static collider deep in the hierarchy is where its object is now, whatever moved above it and
// whether or not a step has run since.
TEST_F(PhysicsTest, RaysFindAStaticColliderWhereverItsParentsPutIt) {
  SceneObject& root = object("Root");
  SceneObject& mid = object("Mid", {}, &root);
  box(object("Leaf", {0, 0, 5}, &mid), {1, 1, 1});
  struct Case {
    const char* name;
    std::function<void()> change;
    Vec3 origin;     // of a ray along +Z
    float distance;  // to the hit; negative: no hit
  };
  const Case cases[] = {
      {"as loaded", [] {}, {0, 0, -10}, 14.5f},
      {"the root moves",
       [&] {
         root.setPosition({0, 0, 2});
       },
       {0, 0, -10},
       16.5f},
      {"the middle turns", [&] { mid.setLocalRotation(Quat::euler(0, 90, 0)); }, {0, 0, -10}, -1},
      {"... and is there", [] {}, {5, 0, -10}, 11.5f},
      {"the middle moves to the top level",
       [&] { mid.setParent(nullptr, false); },
       {5, 0, -10},
       9.5f},
  };
  start();
  runSteps(1);
  for (const Case& c : cases) {
    c.change();
    RaycastHit hit;
    const bool found = raycast(*engine->scene(), c.origin, {0, 0, 1}, 100, kAllLayers, hit);
    EXPECT_EQ(found, c.distance >= 0) << c.name;
    if (found && c.distance >= 0) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    }
  }
}

// A body's colliders answer queries where they stand now: moved with the body or against it by
// code since the last step, the ray and the sphere find them there before the next step.
TEST_F(PhysicsTest, QueriesFindABodysCollidersWhereverCodePutThem) {
  SceneObject& car = object("Car", {0, 0, 0});
  auto& rb = add<Rigidbody>(car);
  rb.useGravity = false;
  box(car, {2, 1, 2});
  SceneObject& door = object("Door", {0, 0, -2}, &car);
  box(door, {2, 1, 0.2f});
  struct Case {
    const char* name;
    std::function<void()> change;
    Vec3 origin;     // of a ray along +Z
    float distance;  // to the hit; negative: no hit
    const char* hit;
  };
  const Case cases[] = {
      {"as loaded", [] {}, {0, 0, 10}, -1, ""},
      {"the car moves",
       [&] {
         car.setPosition({0, 0, 20});
       },
       {0, 0, 10},
       7.9f,
       "Door"},
      {"the door swings out",
       [&] {
         door.setLocalPosition({5, 0, -2});
       },
       {0, 0, 10},
       9,
       "Car"},
      {"... and is there", [] {}, {5, 0, 10}, 7.9f, "Door"},
  };
  start();
  runSteps(1);
  for (const Case& c : cases) {
    c.change();
    RaycastHit hit;
    const bool found = raycast(*engine->scene(), c.origin, {0, 0, 1}, 100, kAllLayers, hit);
    EXPECT_EQ(found, c.distance >= 0) << c.name;
    if (found && c.distance >= 0) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
      EXPECT_EQ(hit.collider->object().name(), c.hit) << c.name;
    }
    if (c.distance >= 0) {
      const Vec3 at = c.origin + Vec3{0, 0, c.distance + 0.05f};
      EXPECT_TRUE(checkSphere(*engine->scene(), at, 0.01f, kAllLayers)) << c.name;
    }
  }
}

// A collider's shape follows its object's scale, written on it or above it, at the next step.
TEST_F(PhysicsTest, ScaleWrittenOnTheObjectOrAboveResizesTheColliderAtTheNextStep) {
  SceneObject& holder = object("Holder");
  SceneObject& wall = object("Wall", {0, 0, 5}, &holder);
  box(wall, {1, 1, 1});
  struct Case {
    const char* name;
    std::function<void()> change;
    float distance;  // from z = -10 along +Z
  };
  const Case cases[] = {
      {"as loaded", [] {}, 14.5f},
      {"the wall is made deeper",
       [&] {
         wall.setLocalScale({1, 1, 4});
       },
       13},
      {"its holder is stretched",
       [&] {
         holder.setLocalScale({1, 1, 2});
       },
       16},
  };
  start();
  for (const Case& c : cases) {
    c.change();
    runSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(raycast(*engine->scene(), {0, 0, -10}, {0, 0, 1}, 100, kAllLayers, hit)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
  }
}

// ---- Triggers ----

// A ball at 5 m/s (0.1 m a step) starting at x = -5.05 through a 2 m box zone at the origin:
// its 0.5 m radius first overlaps at step 36 (x = -1.45) and last at step 65 (x = 1.45).
TEST_F(PhysicsTest, BodyPassingThroughZoneEntersStaysAndExitsOnce) {
  SceneObject& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  auto& log = add<TriggerLog>(zone);
  ball(object("Ball", {-5.05f, 0, 0}), {5, 0, 0});
  start();
  runSteps(100);
  EXPECT_EQ(log.text(), "enter:Ball@36 stay:Ball@37..65 exit:Ball@66");
}

TEST_F(PhysicsTest, DeactivationRemovesPairSilentlyAndReactivationEntersAgain) {
  SceneObject& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  auto& log = add<TriggerLog>(zone);
  SceneObject& b = object("Ball", {0, 0, 0});
  ball(b, {0, 0, 0});
  script->atStep = [&](int step) {
    if (step == 5) b.setActive(false);
    if (step == 10) b.setActive(true);
  };
  start();
  runSteps(12);
  EXPECT_EQ(log.text(), "enter:Ball@1 stay:Ball@2..4 enter:Ball@10 stay:Ball@11..12");
}

TEST_F(PhysicsTest, DisablingTheZoneColliderAlsoEndsSilently) {
  SceneObject& zone = object("Zone");
  auto& collider = box(zone, {2, 2, 2}, true);
  auto& log = add<TriggerLog>(zone);
  ball(object("Ball"), {0, 0, 0});
  script->atStep = [&](int step) {
    if (step == 3) collider.setEnabled(false);
    if (step == 6) collider.setEnabled(true);
  };
  start();
  runSteps(7);
  EXPECT_EQ(log.text(), "enter:Ball@1 stay:Ball@2 enter:Ball@6 stay:Ball@7");
}

// A trigger riding on a body sinking at 0.1 m a step through a ground plane: its box (1 m) first
// reaches below the plane at step 26 (bottom at -0.05 m), and everything below stays inside.
TEST_F(PhysicsTest, TriggerOnABodyEntersTheGroundWhenItReachesIt) {
  add<PlaneCollider>(object("Ground"));
  SceneObject& sinker = object("Sinker", {0, 3.05f, 0});
  auto& rb = add<Rigidbody>(sinker);
  rb.useGravity = false;
  rb.setVelocity({0, -5, 0});
  box(sinker, {1, 1, 1}, true);
  auto& log = add<TriggerLog>(sinker);
  start();
  runSteps(40);
  EXPECT_EQ(log.text(), "enter:Ground@26 stay:Ground@27..40");
}

// A car carrying zones at its front and back drives at 5 m/s (0.1 m a step, from x = -5) through a
// 2 m zone at the origin: each zone it carries pairs on its own, as does its 0.9 m shell, and the
// zone hears about all three. Front (0.5 m, 1 m ahead) overlaps while the car is between -2.25
// and 0.25, the shell between -1.45 and 1.45, the back zone between -0.25 and 2.25.
TEST_F(PhysicsTest, ZonesACarCarriesPairOneByOne) {
  SceneObject& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  std::vector<TriggerLog*> zoneLogs;
  for (const char* name : {"Car", "Front", "Back"}) {
    zoneLogs.push_back(&add<TriggerLog>(zone));
    zoneLogs.back()->only = name;
  }
  SceneObject& car = object("Car", {-5, 0, 0});
  auto& carBody = add<Rigidbody>(car);
  carBody.useGravity = false;
  carBody.setVelocity({5, 0, 0});
  box(car, {0.9f, 0.9f, 0.9f});
  SceneObject& front = object("Front", {1, 0, 0}, &car);
  box(front, {0.5f, 0.5f, 0.5f}, true);
  auto& frontLog = add<TriggerLog>(front);
  SceneObject& back = object("Back", {-1, 0, 0}, &car);
  box(back, {0.5f, 0.5f, 0.5f}, true);
  auto& backLog = add<TriggerLog>(back);
  start();
  runSteps(80);
  EXPECT_EQ(frontLog.text(), "enter:Zone@28 stay:Zone@29..52 exit:Zone@53");
  EXPECT_EQ(backLog.text(), "enter:Zone@48 stay:Zone@49..72 exit:Zone@73");
  EXPECT_EQ(zoneLogs[0]->text(), "enter:Car@36 stay:Car@37..64 exit:Car@65");
  EXPECT_EQ(zoneLogs[1]->text(), "enter:Front@28 stay:Front@29..52 exit:Front@53");
  EXPECT_EQ(zoneLogs[2]->text(), "enter:Back@48 stay:Back@49..72 exit:Back@73");
}

// Zones carried by two bodies pair with each other, each side with its own hooks: a body with only
// a 1 m zone stands at the origin, another carrying one comes from x = -3.05 at 0.1 m a step.
TEST_F(PhysicsTest, ZonesCarriedByTwoBodiesPairWithEachOther) {
  SceneObject& stand = object("Stand");
  add<Rigidbody>(stand).useGravity = false;
  SceneObject& seat = object("Seat", {}, &stand);
  box(seat, {1, 1, 1}, true);
  auto& seatLog = add<TriggerLog>(seat);
  SceneObject& cart = object("Cart", {-3.05f, 0, 0});
  auto& cartBody = add<Rigidbody>(cart);
  cartBody.useGravity = false;
  cartBody.setVelocity({5, 0, 0});
  SceneObject& spray = object("Spray", {}, &cart);
  box(spray, {1, 1, 1}, true);
  auto& sprayLog = add<TriggerLog>(spray);
  start();
  runSteps(23);
  EXPECT_EQ(seatLog.text(), "enter:Spray@21 stay:Spray@22..23");
  EXPECT_EQ(sprayLog.text(), "enter:Seat@21 stay:Seat@22..23");
}

// A zone moved against the body that carries it (a door on a car) is tested where it now is: the
// script slides it 0.1 m a step towards a zone at x = 3, which its 0.5 m box reaches at x = 2.3.
TEST_F(PhysicsTest, ZoneMovedOnItsBodyEntersWhereItNowIs) {
  SceneObject& zone = object("Zone", {3, 0, 0});
  box(zone, {1, 1, 1}, true);
  auto& log = add<TriggerLog>(zone);
  SceneObject& car = object("Car");
  add<Rigidbody>(car).useGravity = false;
  box(car, {0.5f, 0.5f, 0.5f});
  SceneObject& door = object("Door", {}, &car);
  box(door, {0.5f, 0.5f, 0.5f}, true);
  script->atStep = [&](int step) {
    door.setLocalPosition({0.1f * static_cast<float>(step), 0, 0});
  };
  start();
  runSteps(30);
  EXPECT_EQ(log.text(), "enter:Door@23 stay:Door@24..30");
}

// The same for a solid part: slid 0.1 m a step for 30 steps while its body stands still, it is hit
// where it now is, and the body's contacts follow it.
TEST_F(PhysicsTest, PartMovedOnItsBodyIsHitWhereItNowIs) {
  SceneObject& car = object("Car");
  add<Rigidbody>(car).useGravity = false;
  box(car, {0.5f, 0.5f, 0.5f});
  SceneObject& flap = object("Flap", {}, &car);
  box(flap, {0.5f, 0.5f, 0.5f});
  script->atStep = [&](int step) {
    flap.setLocalPosition({0.1f * static_cast<float>(step), 0, 0});
  };
  start();
  runSteps(30);
  RaycastHit hit;
  ASSERT_TRUE(raycast(*engine->scene(), {3, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.collider->object().name(), "Flap");
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerTriggerPairReportsToBothSides) {
  SceneObject& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  auto& zoneLog = add<TriggerLog>(zone);
  SceneObject& spray = object("Spray", {-2.05f, 0, 0});
  auto& rb = add<Rigidbody>(spray);
  rb.useGravity = false;
  rb.setVelocity({5, 0, 0});
  box(spray, {1, 1, 1}, true);
  auto& sprayLog = add<TriggerLog>(spray);
  start();
  runSteps(8);
  // Overlap from x > -1.5: step 6 (x = -1.45).
  EXPECT_EQ(zoneLog.text(), "enter:Spray@6 stay:Spray@7..8");
  EXPECT_EQ(sprayLog.text(), "enter:Zone@6 stay:Zone@7..8");
}

TEST_F(PhysicsTest, PairsNeedABodyAndCollidingLayersAndNeverJoinOneBody) {
  scene->physicsSettings.ignore(0, 5);
  SceneObject& zone = object("Zone");
  box(zone, {4, 4, 4}, true);
  auto& log = add<TriggerLog>(zone);
  box(object("StaticBox", {0.5f, 0, 0}), {1, 1, 1});  // no body on either side: no pair
  SceneObject& hidden = object("OtherLayer", {-0.5f, 0, 0});
  ball(hidden, {});
  hidden.setLayer(5);
  SceneObject& car = object("Car", {10, 0, 0});
  auto& carBody = add<Rigidbody>(car);
  carBody.useGravity = false;
  box(car, {1, 1, 1});
  SceneObject& carZone = object("CarZone", {}, &car);
  box(carZone, {2, 2, 2}, true);
  auto& carLog = add<TriggerLog>(carZone);
  start();
  runSteps(2);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(carLog.text(), "");  // the car's own box is part of the same body
}

TEST_F(PhysicsTest, ObjectMovedOnlyThroughItsParentEntersZone) {
  SceneObject& zone = object("Zone", {3, 0, 0});
  box(zone, {1, 1, 1}, true);
  auto& log = add<TriggerLog>(zone);
  SceneObject& hand = object("Hand");
  SceneObject& can = object("Can", {0, 0, 0}, &hand);
  auto& rb = add<Rigidbody>(can);
  rb.useGravity = false;
  rb.constraints = RigidbodyConstraints::All;
  add<SphereCollider>(can).radius = 0.25f;
  script->atStep = [&](int) { hand.setPosition(hand.position() + Vec3{0.1f, 0, 0}); };
  start();
  runSteps(30);
  // The can reaches x = 2.25 + a little at step 23 (x = 2.3).
  EXPECT_EQ(log.text(), "enter:Can@23 stay:Can@24..30");
}

// The trigger flag is a plain field: set, the collider pairs from that step on; cleared, its
// pairs end silently and it is solid again.
TEST_F(PhysicsTest, TriggerFlagSetOrClearedAtRunTimeTakesEffectAtTheNextStep) {
  SceneObject& zone = object("Zone");
  auto& collider = box(zone, {2, 2, 2});
  auto& log = add<TriggerLog>(zone);
  SceneObject& b = object("Ball");
  ball(b, {}).isKinematic = true;  // held where it is, inside the box
  script->atStep = [&](int step) {
    if (step == 3) collider.isTrigger = true;
    if (step == 6) collider.isTrigger = false;
    if (step == 9) collider.isTrigger = true;
  };
  start();
  runSteps(10);
  EXPECT_EQ(log.text(), "enter:Ball@3 stay:Ball@4..5 enter:Ball@9 stay:Ball@10");
}

TEST_F(PhysicsTest, HooksReachDisabledComponentsOfActiveObjectsOnly) {
  SceneObject& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  auto& log = add<TriggerLog>(zone);
  log.setEnabled(false);
  ball(object("Ball"), {});
  start();
  runSteps(2);
  EXPECT_EQ(log.text(), "enter:Ball@1 stay:Ball@2");
}

TEST_F(PhysicsTest, HookDeactivatingAnotherObjectDropsItsQueuedEvents) {
  SceneObject& first = object("First");
  box(first, {2, 2, 2}, true);
  auto& firstLog = add<TriggerLog>(first);
  SceneObject& second = object("Second");
  box(second, {2, 2, 2}, true);
  auto& secondLog = add<TriggerLog>(second);
  ball(object("Ball"), {});
  firstLog.onEnter = [&](Collider&) { second.setActive(false); };
  start();
  runSteps(2);
  EXPECT_EQ(firstLog.text(), "enter:Ball@1 stay:Ball@2");
  EXPECT_EQ(secondLog.text(), "");
  second.setActive(true);
  runSteps(1);
  EXPECT_EQ(secondLog.text(), "enter:Ball@3");
}

TEST_F(PhysicsTest, RegistryDescribesAndSetsPhysicsFields) {
  const TypeInfo* rbType = reg.find("Rigidbody");
  ASSERT_TRUE(rbType);
  SceneObject& o = object("Body");
  auto& rb = add<Rigidbody>(o);
  struct NoResolver : Resolver {
    SceneObject* object(std::string_view) override { return nullptr; }
    Asset* asset(std::string_view) override { return nullptr; }
    int layer(std::string_view) override { return -1; }
    const TypeInfo* type(std::string_view) override { return nullptr; }
  } resolver;
  rbType->field("constraints")
      ->set(rb, nlohmann::json{"FreezePositionY", "FreezeRotation"}, resolver);
  EXPECT_TRUE(rb.freezeRotation());
  EXPECT_EQ(
      rbType->field("constraints")->get(rb),
      (nlohmann::json{"FreezePositionY", "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"}));
  EXPECT_THROW(rbType->field("constraints")->set(rb, "FreezeEverything", resolver), ValueError);
  rbType->field("velocity")->set(rb, nlohmann::json{1, 2, 3}, resolver);
  EXPECT_EQ(rb.velocity(), (Vec3{1, 2, 3}));
  for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "PlaneCollider",
                           "CharacterController", "WheelCollider"}) {
    EXPECT_TRUE(reg.find(name)) << name;
  }
  EXPECT_TRUE(reg.find("BoxCollider")->field("isTrigger"));
  EXPECT_TRUE(reg.find("WheelCollider")->field("rpm"));
}

}  // namespace
}  // namespace glowplug
