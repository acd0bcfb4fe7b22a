// The character controller walking, sliding, standing, falling and stepping on the real world.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/queries.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

// Walks its controller like the player's walker: a horizontal speed and gravity, pressed onto
// the ground while grounded.
class TestWalker : public Component {
  GLOWPLUG_COMPONENT(TestWalker)
 public:
  CharacterController* controller = nullptr;
  Vec3 walk;  // m/s
  float fallSpeed = 0;
  int steps = 0;
  void onPhysicsStep() override {
    ++steps;
    const float dt = engine().time().dt();
    if (controller->isGrounded() && fallSpeed < 0) fallSpeed = -2;
    fallSpeed += -9.81f * dt;
    controller->Move((walk + Vec3{0, fallSpeed, 0}) * dt);
  }
  static void reflect(Reflector<TestWalker>&) {}
};

class CharacterControllerTest : public ::testing::Test {
 protected:
  CharacterControllerTest() {
    registerEngineTypes(reg);
    if (!reg.find("Rigidbody")) registerPhysicsTypes(reg);
    reg.add<TestWalker>();
    engine = std::make_unique<Engine>(reg, [](Engine&, const std::string&) { return nullptr; });
    engine->targetFrameRate = 100;
    building = std::make_unique<Scene>(*engine, "Walk");
    scene = building.get();
    floor({0, -0.5f, 0}, {40, 1, 40});
    SceneObject& player = scene->createObject("Player");
    player.setLocalPosition({0, 1.1f, 0});
    cc = &scene->add<CharacterController>(player, *reg.find("CharacterController"));
    cc->center = {0, 0, 0};  // the object sits at the capsule's middle: feet 1 m below
    walker = &scene->add<TestWalker>(player, *reg.find("TestWalker"));
    walker->controller = cc;
  }
  void floor(Vec3 position, Vec3 size) {
    SceneObject& o = scene->createObject("Block" + std::to_string(blocks++));
    o.setLocalPosition(position);
    scene->add<BoxCollider>(o, *reg.find("BoxCollider")).size = size;
  }
  void start() { engine->setScene(std::move(building)); }
  void runSteps(int n) {
    const int target = walker->steps + n;
    while (walker->steps < target) engine->frame();
  }
  Vec3 position() const { return cc->object().position(); }

  Registry reg;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> building;
  Scene* scene = nullptr;
  CharacterController* cc = nullptr;
  TestWalker* walker = nullptr;
  int blocks = 0;
};

TEST_F(CharacterControllerTest, StandsGroundedOnTheFloor) {
  start();
  runSteps(50);
  EXPECT_TRUE(cc->isGrounded());
  // Feet on the floor, kept off it by at most the skin width.
  EXPECT_NEAR(position().y, 1.0f, cc->skinWidth + 1e-3f);
  EXPECT_GE(position().y, 1.0f - 1e-3f);
}

TEST_F(CharacterControllerTest, WalksIntoAWallAndSlidesAlongIt) {
  floor({0, 1, 3}, {40, 2, 1});  // a wall whose near face is at z = 2.5
  walker->walk = {2, 0, 2};
  start();
  runSteps(100);  // 2 s: 4 m each way if nothing were in the way
  EXPECT_LT(position().z, 2.5f - cc->radius + 1e-3f);
  EXPECT_GT(position().z, 2.5f - cc->radius - cc->skinWidth - 0.02f);
  EXPECT_GT(position().x, 3.5f);  // kept most of the sideways motion
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, FallsOffALedgeAndLandsBelow) {
  floor({0, -5, 20}, {40, 1, 20});  // lower ground, top at y = -4.5, from z = 10
  // The upper floor ends at z = 20; move the start near its edge.
  walker->walk = {0, 0, 3};
  cc->object().setLocalPosition({0, 1.1f, 18});
  start();
  runSteps(20);
  EXPECT_TRUE(cc->isGrounded());
  runSteps(40);
  EXPECT_LT(position().y, 0.0f);
  bool landed = false;
  for (int i = 0; i < 100 && !landed; ++i) {
    runSteps(1);
    landed = cc->isGrounded();
  }
  EXPECT_TRUE(landed);
  EXPECT_NEAR(position().y, -3.5f, cc->skinWidth + 0.01f);
}

TEST_F(CharacterControllerTest, StepsUpASmallStepButNotAHighOne) {
  floor({-3, 0.1f, 5}, {2, 0.2f, 2});  // 0.2 m kerb in front at x = -3
  floor({3, 0.25f, 5}, {2, 0.5f, 2});  // 0.5 m block in front at x = 3
  SceneObject& second = scene->createObject("Second");
  second.setLocalPosition({3, 1.1f, 0});
  auto& cc2 = scene->add<CharacterController>(second, *reg.find("CharacterController"));
  auto& w2 = scene->add<TestWalker>(second, *reg.find("TestWalker"));
  w2.controller = &cc2;
  cc->object().setLocalPosition({-3, 1.1f, 0});
  walker->walk = {0, 0, 2};
  w2.walk = {0, 0, 2};
  start();
  runSteps(150);
  EXPECT_NEAR(position().y, 1.2f, cc->skinWidth + 0.01f);
  EXPECT_GT(position().z, 4.5f);
  EXPECT_NEAR(second.position().y, 1.0f, cc2.skinWidth + 0.01f);
  EXPECT_LT(second.position().z, 4.0f - cc2.radius + 1e-3f);
}

TEST_F(CharacterControllerTest, DisabledControllerMovesFreelyAndIsNotHit) {
  floor({0, 1, 3}, {40, 2, 1});
  start();
  runSteps(5);
  cc->setEnabled(false);
  walker->setEnabled(false);
  cc->object().setPosition({0, 1.1f, 3});  // inside the wall
  for (int i = 0; i < 4; ++i) engine->frame();
  EXPECT_NEAR(position().z, 3, 1e-5f);
  RaycastHit hit;
  EXPECT_FALSE(raycast(*engine->scene(), {0, 1.1f, -3}, {0, 0, 1}, 4.5f, kAllLayers, hit));
  cc->object().setPosition({0, 1.1f, 0});
  cc->setEnabled(true);
  ASSERT_TRUE(raycast(*engine->scene(), {0, 1.1f, -3}, {0, 0, 1}, 4.5f, kAllLayers, hit));
  EXPECT_EQ(hit.collider, cc);
  EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
}

TEST_F(CharacterControllerTest, HeightChangeTakesEffectAtOnce) {
  floor({0, 2.3f, 0}, {4, 0.2f, 4});  // a ceiling with its underside at 2.2
  start();
  runSteps(10);
  cc->height = 1.0f;
  cc->center = {0, -0.5f, 0};  // crouched: the capsule spans 0 to 1
  RaycastHit hit;
  ASSERT_TRUE(raycast(*engine->scene(), {2, 0.5f, 0}, {-1, 0, 0}, 5, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 2 - cc->radius, 1e-3f);
  EXPECT_FALSE(raycast(*engine->scene(), {2, 1.6f, 0}, {-1, 0, 0}, 5, kAllLayers, hit));
}

}  // namespace
}  // namespace glowplug
