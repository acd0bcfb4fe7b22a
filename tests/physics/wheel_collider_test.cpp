// A 1,400 kg saloon on four wheel colliders: driving, braking, steering, reversing, holding on a
// slope, coasting, and the same run giving the same bits twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

int steps = 0;

class StepCounter : public Component {
  GLOWPLUG_COMPONENT(StepCounter)
 public:
  void onPhysicsStep() override { ++steps; }
  static void reflect(Reflector<StepCounter>&) {}
};

// Turns its object a little towards level every step, as a traffic driver turns its car body
// towards the next point: a move made by code, with no velocity.
class Leveller : public Component {
  GLOWPLUG_COMPONENT(Leveller)
 public:
  void onPhysicsStep() override {
    object().setRotation(Quat::slerp(object().rotation(), Quat::identity(), 0.06f));
  }
  static void reflect(Reflector<Leveller>&) {}
};

struct Car {
  Rigidbody* body = nullptr;
  WheelCollider* fl = nullptr;
  WheelCollider* fr = nullptr;
  WheelCollider* rl = nullptr;
  WheelCollider* rr = nullptr;
  float speedKmh() const { return body->velocity().length() * 3.6f; }
  float forwardSpeed() const { return dot(body->velocity(), body->object().forward()); }
  void motor(float torque) { rl->motorTorque = rr->motorTorque = torque; }
  void brakeAll(float torque) {
    fl->brakeTorque = fr->brakeTorque = rl->brakeTorque = rr->brakeTorque = torque;
  }
  void steer(float degrees) { fl->steerAngle = fr->steerAngle = degrees; }
};

class WheelColliderTest : public ::testing::Test {
 protected:
  WheelColliderTest() {
    registerEngineTypes(reg);
    if (!reg.find("Rigidbody")) registerPhysicsTypes(reg);
    reg.add<StepCounter>();
    reg.add<Leveller>();
    engine = std::make_unique<Engine>(reg, [](Engine&, const std::string&) { return nullptr; });
    engine->targetFrameRate = 100;
    building = std::make_unique<Scene>(*engine, "Road");
    scene = building.get();
    steps = 0;
    add<StepCounter>(scene->createObject("Counter"));
  }
  template <class T>
  T& add(SceneObject& o) {
    return scene->add<T>(o, *reg.find(T::kTypeName));
  }
  void flatGround() { add<PlaneCollider>(scene->createObject("Ground")); }
  // A road tilted so that it climbs `grade` (0.1 for 10%) towards +Z.
  void slope(float grade) {
    SceneObject& road = scene->createObject("Slope");
    road.setLocalRotation(Quat::euler(-std::atan(grade) * mathf::kRad2Deg, 0, 0));
    road.setLocalPosition({0, -0.5f, 0});
    add<BoxCollider>(road).size = {200, 1, 400};
  }
  Car car(Vec3 position, Quat rotation = Quat::identity()) {
    Car c;
    SceneObject& o = scene->createObject("Car");
    o.setLocalPosition(position);
    o.setLocalRotation(rotation);
    c.body = &add<Rigidbody>(o);
    c.body->mass = 1400;
    c.body->drag = 0;
    c.body->setCenterOfMass({0, 0.1f, 0});
    auto& shell = add<BoxCollider>(o);
    shell.size = {1.7f, 0.6f, 4.4f};
    shell.center = {0, 0.45f, 0};
    auto wheel = [&](const char* name, Vec3 at) {
      SceneObject& w = scene->createObject(name, &o);
      w.setLocalPosition(at);
      auto& wc = add<WheelCollider>(w);
      wc.radius = 0.32f;
      wc.suspensionDistance = 0.2f;
      return &wc;
    };
    c.fl = wheel("WheelFL", {-0.75f, 0, 1.35f});
    c.fr = wheel("WheelFR", {0.75f, 0, 1.35f});
    c.rl = wheel("WheelRL", {-0.75f, 0, -1.35f});
    c.rr = wheel("WheelRR", {0.75f, 0, -1.35f});
    return c;
  }
  void start() { engine->setScene(std::move(building)); }
  void runSeconds(float seconds) {
    const int target = steps + static_cast<int>(std::lround(seconds / 0.02f));
    while (steps < target) engine->frame();
  }

  Registry reg;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> building;
  Scene* scene = nullptr;
};

TEST_F(WheelColliderTest, SettlesOnItsSuspension) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  start();
  runSeconds(3);
  for (WheelCollider* w : {c.fl, c.fr, c.rl, c.rr}) {
    EXPECT_TRUE(w->isGrounded());
    Vec3 p;
    Quat r;
    w->getWorldPose(p, r);
    EXPECT_NEAR(p.y, w->radius, 0.02f);  // the tyre stands on the road
  }
  EXPECT_LT(c.speedKmh(), 0.1f);
}

TEST_F(WheelColliderTest, DriveTorqueReaches50AndBrakesStopIt) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  start();
  runSeconds(1);
  c.motor(500);
  float seconds = 0;
  while (c.speedKmh() < 50 && seconds < 20) {
    runSeconds(0.1f);
    seconds += 0.1f;
  }
  EXPECT_GE(c.speedKmh(), 50);
  EXPECT_LT(seconds, 12);
  EXPECT_GT(c.rl->rpm(), 0);
  EXPECT_NEAR(c.fl->rpm(), c.forwardSpeed() / c.fl->radius * 60 / (2 * mathf::kPi),
              5);                                        // a step behind
  EXPECT_NEAR(c.body->object().position().x, 0, 0.05f);  // straight ahead
  c.motor(0);
  c.brakeAll(1500);
  runSeconds(4);
  EXPECT_LT(c.speedKmh(), 0.2f);
  EXPECT_FLOAT_EQ(c.rl->rpm(), 0);  // held wheels do not turn
}

TEST_F(WheelColliderTest, PositiveSteerAngleTurnsRight) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  start();
  runSeconds(1);
  c.motor(300);
  runSeconds(3);
  c.steer(15);
  runSeconds(2);
  const Vec3 heading = c.body->object().forward();
  EXPECT_GT(heading.x, 0.2f);  // turned towards +X, the right
  EXPECT_GT(c.body->object().position().x, 0.5f);
  Vec3 p;
  Quat r;
  c.fl->getWorldPose(p, r);
  // The axle shows the steer: turned right, it points back on the outer side.
  EXPECT_LT(dot(r * Vec3::right(), c.body->object().forward()), -0.2f);
}

TEST_F(WheelColliderTest, RollingBackwardsGivesNegativeRpm) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  start();
  runSeconds(1);
  c.motor(-300);
  runSeconds(3);
  EXPECT_LT(c.forwardSpeed(), -1);
  for (WheelCollider* w : {c.fl, c.fr, c.rl, c.rr}) EXPECT_LT(w->rpm(), -10);
}

TEST_F(WheelColliderTest, RearBrakesHoldItOnATenPercentSlope) {
  slope(0.1f);
  Car c = car({0, 1.0f, 0});
  c.rl->brakeTorque = c.rr->brakeTorque = 3000;  // the handbrake
  start();
  runSeconds(3);
  const Vec3 parked = c.body->object().position();
  runSeconds(10);
  EXPECT_LT(distance(parked, c.body->object().position()), 0.02f);
  EXPECT_LT(c.speedKmh(), 0.05f);
  // Released, it rolls down the hill.
  c.rl->brakeTorque = c.rr->brakeTorque = -5;  // negative counts as none
  runSeconds(3);
  EXPECT_LT(c.forwardSpeed(), -2);
}

// A nose-heavy car settles pitched forward on its springs. The road pushes straight up out of
// itself, so with no drive and no brakes the car still stays where it stands.
TEST_F(WheelColliderTest, APitchedCarWithNoDriveStaysPutOnLevelGround) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  c.body->setCenterOfMass({0, 0.1f, 0.8f});
  start();
  runSeconds(3);
  EXPECT_GT(std::abs(c.body->object().forward().y), 0.001f);  // it does sit pitched
  const Vec3 settled = c.body->object().position();
  runSeconds(20);
  EXPECT_LT(distance(settled, c.body->object().position()), 0.05f);
}

// Held by its brakes on level ground a car stands still, whether it was parked so, braked to a
// stop from a drive or has its body turned by code every step, and so does a box dropped on the
// road: under 1 mm over a minute.
TEST_F(WheelColliderTest, ABrakedCarAndADroppedBoxStandStillForAMinute) {
  flatGround();
  Car parked = car({0, 0.6f, 0});
  parked.brakeAll(6000);
  Car driven = car({10, 0.6f, -20});
  Car levelled = car({-10, 0.6f, 20});
  levelled.body->setCenterOfMass({0, 0.35f, 0.1f});  // it sits pitched on its springs
  add<Leveller>(levelled.body->object());
  levelled.brakeAll(6000);
  SceneObject& crate = scene->createObject("Crate");
  crate.setLocalPosition({-6, 1.5f, 0});
  crate.setLocalRotation(Quat::euler(10, 30, 20));  // it lands on a corner and tips flat
  add<Rigidbody>(crate).mass = 10;
  add<BoxCollider>(crate).size = {1, 1, 1};
  start();
  runSeconds(1);
  driven.motor(500);
  runSeconds(2);
  driven.motor(0);
  driven.brakeAll(6000);
  runSeconds(3);
  struct Still {
    const char* name;
    const SceneObject& object;
    Vec3 at;
  };
  const Still still[] = {
      {"parked car", parked.body->object(), parked.body->object().position()},
      {"braked car", driven.body->object(), driven.body->object().position()},
      {"car turned level by code", levelled.body->object(), levelled.body->object().position()},
      {"dropped box", crate, crate.position()}};
  runSeconds(60);
  for (const Still& s : still) {
    EXPECT_LT(distance(s.at, s.object.position()), 0.001f) << s.name;
  }
  EXPECT_LT(driven.speedKmh(), 0.01f);
}

TEST_F(WheelColliderTest, RollsFreelyInNeutral) {
  flatGround();
  Car c = car({0, 0.6f, 0});
  start();
  runSeconds(1);
  c.motor(500);
  runSeconds(5);
  c.motor(0);
  const float before = c.forwardSpeed();
  runSeconds(5);
  EXPECT_GT(c.forwardSpeed(), before * 0.97f);
}

struct Pose {
  Vec3 position;
  Quat rotation;
};

TEST(WheelColliderDeterminismTest, SameCarRunGivesIdenticalPoseBits) {
  auto run = [] {
    Registry reg;
    registerEngineTypes(reg);
    if (!reg.find("Rigidbody")) registerPhysicsTypes(reg);
    reg.add<StepCounter>();
    Engine engine(reg, [](Engine&, const std::string&) { return nullptr; });
    engine.targetFrameRate = 100;
    auto scene = std::make_unique<Scene>(engine, "Road");
    steps = 0;
    scene->add<StepCounter>(scene->createObject("Counter"), *reg.find("StepCounter"));
    scene->add<PlaneCollider>(scene->createObject("Ground"), *reg.find("PlaneCollider"));
    SceneObject& o = scene->createObject("Car");
    o.setLocalPosition({0, 0.6f, 0});
    auto& body = scene->add<Rigidbody>(o, *reg.find("Rigidbody"));
    body.mass = 1400;
    scene->add<BoxCollider>(o, *reg.find("BoxCollider")).size = {1.7f, 0.6f, 4.4f};
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : {Vec3{-0.75f, 0, 1.35f}, Vec3{0.75f, 0, 1.35f}, Vec3{-0.75f, 0, -1.35f},
                    Vec3{0.75f, 0, -1.35f}}) {
      SceneObject& w = scene->createObject("Wheel", &o);
      w.setLocalPosition(at);
      wheels.push_back(&scene->add<WheelCollider>(w, *reg.find("WheelCollider")));
    }
    engine.setScene(std::move(scene));
    while (steps < 50) engine.frame();
    wheels[2]->motorTorque = wheels[3]->motorTorque = 600;
    wheels[0]->steerAngle = wheels[1]->steerAngle = 10;
    while (steps < 400) engine.frame();
    return Pose{o.position(), o.rotation()};
  };
  const Pose a = run();
  const Pose b = run();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(Pose)), 0);
  EXPECT_GT(a.position.x, 1);  // it did drive and turn
}

}  // namespace
}  // namespace glowplug
