// The walker on the real physics world: a capsule on a floor, stepped at 0.02 s. A script probe
// before the player sets the input for each step; a recorder probe after it logs what the step
// did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "player/player_movement.h"
#include "player/player_types.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

constexpr float kGravity = -9.81f;
constexpr float kJumpHeight = 1;
constexpr float kWalk = 3;
constexpr int kPlayerLayer = 8;

std::string fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

struct Rig {
  explicit Rig(float startHeight = 0.95f) {
    registerPlayerTypes(world.registry);
    world.engine.targetFrameRate = 50;  // every frame runs exactly one step (two in the first)
    SceneObject& scriptObject = scene->createObject("Script");
    script = &world.probe(*scene, scriptObject, "script");
    script->logFrames = false;
    script->onStepDo = [this](test::Probe&) {
      ++step;
      if (beforeStep) beforeStep(step);
    };

    SceneObject& floor = scene->createObject("Floor");
    floor.setLocalPosition({0, -0.5f, 0});
    world.add<BoxCollider>(*scene, floor).size = {40, 1, 40};

    player = &scene->createObject("Player");
    player->setLayer(kPlayerLayer);
    player->setLocalPosition({0, startHeight, 0});
    controller = &world.add<CharacterController>(*scene, *player);
    controller->height = 1.8f;
    controller->radius = 0.3f;
    SceneObject& feet = scene->createObject("GroundCheck", player);
    feet.setLocalPosition({0, -0.9f, 0});
    movement = &world.add<PlayerMovement>(*scene, *player);
    movement->controller = controller;
    movement->groundCheck = &feet;
    movement->groundMask = LayerMask{1u};  // the floor's layer, not the player's own
    movement->groundDistance = 0.2f;
    movement->gravity = kGravity;
    movement->jumpHeight = kJumpHeight;
    movement->speed = kWalk;

    SceneObject& recorderObject = scene->createObject("Recorder");
    recorder = &world.probe(*scene, recorderObject, "recorder");
    recorder->logFrames = false;
    recorder->onStepDo = [this](test::Probe&) {
      if (afterStep) afterStep(step);
    };
  }
  void start() { world.engine.setScene(std::move(building)); }
  void runSteps(int n) {
    const int target = step + n;
    while (step < target) world.engine.frame();
  }
  Input& input() { return world.engine.input(); }
  float jumpSpeed() const { return std::sqrt(kJumpHeight * -2 * kGravity); }

  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = building.get();
  test::Probe* script = nullptr;
  test::Probe* recorder = nullptr;
  SceneObject* player = nullptr;
  CharacterController* controller = nullptr;
  PlayerMovement* movement = nullptr;
  int step = 0;
  std::function<void(int)> beforeStep, afterStep;
};

TEST(PlayerMovement, WalksAtItsSpeedAndRunsAtFiveFromTheStepAfterShift) {
  Rig t;
  t.input().setAxis("Vertical", 1);
  t.start();
  t.runSteps(10);  // settle onto the floor
  ASSERT_TRUE(t.movement->isGrounded);
  EXPECT_FLOAT_EQ(t.movement->speed2, kWalk);

  std::string log;
  float lastZ = t.player->position().z;
  t.beforeStep = [&](int step) {
    if (step == 13) t.input().setKey("left shift", true);
    if (step == 16) t.input().setKey("left shift", false);
  };
  t.afterStep = [&](int) {
    const float z = t.player->position().z;
    log += (log.empty() ? "" : " ") + fixed2((z - lastZ) / 0.02f);
    lastZ = z;
  };
  t.runSteps(8);
  // Steps 11 to 18: shift held from step 13 to 15 changes the pace one step late each way.
  EXPECT_EQ(log, "3.00 3.00 3.00 5.00 5.00 5.00 3.00 3.00");
}

TEST(PlayerMovement, WalksAlongItsOwnRightAndForward) {
  Rig t;
  t.player->setLocalEulerAngles({0, 90, 0});  // facing +x: its right is -z
  t.input().setAxis("Horizontal", 1);
  t.start();
  t.runSteps(10);
  const Vec3 before = t.player->position();
  t.runSteps(50);
  const Vec3 moved = t.player->position() - before;
  EXPECT_NEAR(moved.z, -kWalk, 0.05f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
}

struct JumpCase {
  const char* name;
  bool inCar;
  bool airborne;
  bool jumps;
};

TEST(PlayerMovement, JumpButtonJumpsOnlyWhenGroundedAndNotInTheCar) {
  const JumpCase cases[] = {{"standing", false, false, true},
                            {"in the car zone", true, false, false},
                            {"in the air", false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t(c.airborne ? 5.0f : 0.95f);
    t.start();
    t.runSteps(10);
    ASSERT_EQ(t.movement->isGrounded, !c.airborne);
    t.movement->inCar = c.inCar;
    const float before = t.movement->velocity.y;
    t.movement->DoJump();
    EXPECT_FLOAT_EQ(t.movement->velocity.y, c.jumps ? t.jumpSpeed() : before);
  }
}

TEST(PlayerMovement, SpaceHeldInTheAirJumpsOnTheFirstGroundedStep) {
  Rig t(1.6f);  // feet 0.7 m above the floor
  t.input().setKey("space", true);
  std::vector<std::string> events;
  bool wasGrounded = false;
  float lastVy = 0;
  t.afterStep = [&](int step) {
    const float vy = t.movement->velocity.y;
    if (t.movement->isGrounded && !wasGrounded) events.push_back("land@" + std::to_string(step));
    if (vy > 0 && lastVy <= 0) events.push_back("jump@" + std::to_string(step));
    wasGrounded = t.movement->isGrounded;
    lastVy = vy;
  };
  t.start();
  t.runSteps(40);
  // Falls for several steps without jumping, then jumps in the very step it lands.
  ASSERT_GE(events.size(), 2u);
  const std::string landing = events[0].substr(events[0].find('@'));
  EXPECT_EQ(events[0], "land" + landing);
  EXPECT_EQ(events[1], "jump" + landing);
  EXPECT_GT(std::stoi(landing.substr(1)), 5);
}

TEST(PlayerMovement, SittingFollowsTheRequestAtEightMetresASecondAndOvershootsOnce) {
  Rig t;
  t.start();
  t.runSteps(5);
  ASSERT_FLOAT_EQ(t.controller->height, 1.8f);
  std::string log;
  t.afterStep = [&](int) { log += (log.empty() ? "" : " ") + fixed2(t.controller->height); };
  t.movement->Sitting();
  t.runSteps(9);
  EXPECT_EQ(log, "1.64 1.48 1.32 1.16 1.00 0.84 0.68 0.68 0.68");
  log.clear();
  t.movement->Sitting();
  t.runSteps(9);
  EXPECT_EQ(log, "0.84 1.00 1.16 1.32 1.48 1.64 1.80 1.80 1.80");
}

// The eye rides on the capsule, so the capsule must come back to where it stood: sunk into the
// floor and pushed back out, it would stand a skin width low until the next walking step.
TEST(PlayerMovement, StandingUpBringsTheEyeBackToStandingHeight) {
  const int crouchSteps[] = {20, 3, 1};  // all the way down, half way, one step of it
  for (int crouch : crouchSteps) {
    SCOPED_TRACE(crouch);
    Rig t(1.1f);  // dropped from a little above, to stand as the player stands in the game
    t.start();
    t.runSteps(20);
    const float standing = t.player->position().y;
    t.movement->Sitting();
    t.runSteps(crouch);
    EXPECT_LT(t.controller->height, 1.8f);
    t.movement->Sitting();
    t.runSteps(20);
    EXPECT_NEAR(t.controller->height, 1.8f, 1e-4f);
    EXPECT_NEAR(t.player->position().y, standing, 1e-3f);
    EXPECT_TRUE(t.movement->isGrounded);
  }
}

TEST(PlayerMovement, SitButtonDoesNothingInTheCarZone) {
  Rig t;
  t.start();
  t.movement->inCar = true;
  t.movement->Sitting();
  EXPECT_FALSE(t.movement->sit);
  t.movement->inCar = false;
  t.movement->Sitting();
  EXPECT_TRUE(t.movement->sit);
}

TEST(PlayerMovement, DisabledItNeitherMovesNorFallsAndGoesOnFromItsFields) {
  Rig t(5.0f);
  t.start();
  t.runSteps(5);
  const float vy = t.movement->velocity.y;
  const Vec3 at = t.player->position();
  t.movement->setEnabled(false);
  t.runSteps(10);
  EXPECT_EQ(t.player->position(), at);
  EXPECT_FLOAT_EQ(t.movement->velocity.y, vy);
  t.movement->setEnabled(true);
  t.runSteps(1);
  EXPECT_NEAR(t.movement->velocity.y, vy + kGravity * 0.02f, 1e-4f);
  EXPECT_LT(t.player->position().y, at.y);
}

}  // namespace
}  // namespace glowplug
