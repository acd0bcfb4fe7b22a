// Getting into and out of the taxi on the real physics: the player walks into the trigger volume
// beside the driver's door, sits down with the seat button, rides, stands up and walks out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "car/car_parenter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "player/player_movement.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug {
namespace {

constexpr float kGravity = -9.81f;
constexpr float kJumpHeight = 1;
constexpr int kPlayerLayer = 8;
constexpr float kCarYaw = 30;

// A car and a player on a floor; 10 steps settle both.
struct Driveway : test::SteppedScene {
  Driveway() : SteppedScene(10) {
    ground("Floor", {60, 1, 60});
    buildCar();
    buildPlayer();
    walkingPanel = &scene->createObject("PlayerAxisPanel");
    drivingPanel = &scene->createObject("CarAxisPanel");
    drivingPanel->setActive(false);

    seat->Charecter = player;
    seat->capsuleCollider = blocker;
    seat->characterController = controller;
    seat->Car = car;
    seat->PlayerAxisPanel = walkingPanel;
    seat->CarAxisPanel = drivingPanel;
    seat->movementCS = movement;
  }

  // A car body resting on its shell, turned 30 degrees, with the driver's zone on its left.
  void buildCar() {
    car = &scene->createObject("Taxi");
    car->setLocalPosition({0, 0.5f, 0});
    car->setLocalEulerAngles({0, kCarYaw, 0});
    body = &add<Rigidbody>(*car);
    body->mass = 1400;
    add<BoxCollider>(*car).size = {1.7f, 1, 4.4f};
    SceneObject& zone = scene->createObject("DriverZone", car);
    zone.setLocalPosition({-1.6f, 0.5f, 0});
    auto& volume = add<BoxCollider>(zone);
    volume.size = {1.4f, 2.5f, 2};
    volume.isTrigger = true;
    seat = &add<CarParenter>(zone);
    // What keeps a walking player out of the seat, until the zone lets the player through.
    SceneObject& seatBlock = scene->createObject("SeatBlocker", car);
    seatBlock.setLocalPosition({-0.5f, 0.8f, 0});
    blocker = &add<CapsuleCollider>(seatBlock);
    blocker->radius = 0.2f;
    blocker->height = 0.8f;
  }

  // Standing 4 m to the car's left, facing it.
  void buildPlayer() {
    player = &scene->createObject("Player");
    player->setTag("Player");
    player->setLayer(kPlayerLayer);
    player->setLocalPosition(car->transformPoint({-4.5f, 0.45f, 0}));
    player->setLocalEulerAngles({0, kCarYaw + 90, 0});
    controller = &add<CharacterController>(*player);
    controller->height = 1.8f;
    controller->radius = 0.3f;
    SceneObject& feet = scene->createObject("GroundCheck", player);
    feet.setLocalPosition({0, -0.9f, 0});
    movement = &add<PlayerMovement>(*player);
    movement->controller = controller;
    movement->groundCheck = &feet;
    movement->groundMask = LayerMask{1u};
    movement->groundDistance = 0.2f;
    movement->gravity = kGravity;
    movement->jumpHeight = kJumpHeight;
    movement->speed = 2;
  }

  // Walks forwards (+1) or backwards (-1) until the zone flag turns to `inZone`; false if it
  // never did within 5 s.
  bool walkUntil(float direction, bool inZone) {
    world.engine.input().setAxis("Vertical", direction);
    for (int i = 0; i < 250 && seat->IsInZone != inZone; ++i) runSteps(1);
    world.engine.input().setAxis("Vertical", 0);
    return seat->IsInZone == inZone;
  }
  void carSpeed(float kmh) { body->setVelocity(car->forward() * (kmh / 3.6f)); }
  float jumpSpeed() const { return std::sqrt(kJumpHeight * -2 * kGravity); }

  // Every flag a seat change touches, in one line.
  std::string state() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "zone=%d seated=%d sit=%d inCar=%d walker=%d controller=%d blocker=%d "
                  "blockerTrigger=%d walkPanel=%d carPanel=%d parent=%s",
                  seat->IsInZone, seat->IsSeated, movement->sit, movement->inCar,
                  movement->enabled(), controller->enabled(), blocker->enabled(),
                  blocker->isTrigger, walkingPanel->activeSelf(), drivingPanel->activeSelf(),
                  player->parent() ? player->parent()->name().c_str() : "none");
    return buf;
  }

  SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  CarParenter* seat = nullptr;
  CapsuleCollider* blocker = nullptr;
  SceneObject* player = nullptr;
  CharacterController* controller = nullptr;
  PlayerMovement* movement = nullptr;
  SceneObject* walkingPanel = nullptr;
  SceneObject* drivingPanel = nullptr;
};

const std::string kOutside =
    "zone=0 seated=0 sit=0 inCar=0 walker=1 controller=1 blocker=1 blockerTrigger=0 walkPanel=1 "
    "carPanel=0 parent=none";
const std::string kInZone =
    "zone=1 seated=0 sit=1 inCar=1 walker=1 controller=1 blocker=1 blockerTrigger=1 walkPanel=1 "
    "carPanel=0 parent=none";
const std::string kSeated =
    "zone=1 seated=1 sit=1 inCar=1 walker=0 controller=0 blocker=1 blockerTrigger=1 walkPanel=0 "
    "carPanel=1 parent=Taxi";

TEST(CarParenter, WalkingInSitsTheCharacterLowAndTheSeatButtonSeatsItUprightWhereItStands) {
  Driveway d;
  d.startAndSettle();
  EXPECT_EQ(d.state(), kOutside);
  ASSERT_TRUE(d.walkUntil(1, true));
  EXPECT_EQ(d.state(), kInZone);
  d.runSteps(40);  // lowered to sitting height meanwhile
  EXPECT_LT(d.controller->height, 1);

  const Vec3 before = d.player->position();
  const float worldYaw = d.player->rotation().eulerAngles().y;
  d.seat->SeatOn();
  EXPECT_EQ(d.state(), kSeated);
  const Vec3 after = d.player->position();
  EXPECT_NEAR((after - before).length(), 0, 1e-4f);  // not moved to a seat position
  const Vec3 local = d.player->localEulerAngles();
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.z, 0, 1e-3f);
  EXPECT_NEAR(local.y, worldYaw - kCarYaw, 1e-2f);

  // The walker gets no steps: walking input moves nothing relative to the car.
  const Vec3 seatedAt = d.player->localPosition();
  d.world.engine.input().setAxis("Vertical", 1);
  d.runSteps(20);
  d.world.engine.input().setAxis("Vertical", 0);
  EXPECT_NEAR((d.player->localPosition() - seatedAt).length(), 0, 1e-4f);
  EXPECT_EQ(d.state(), kSeated);
}

TEST(CarParenter, StandingUpDetachesTheCharacterUprightAndWalkingOutJumpsOnce) {
  Driveway d;
  d.startAndSettle();
  ASSERT_TRUE(d.walkUntil(1, true));
  d.runSteps(40);
  d.seat->SeatOn();
  ASSERT_TRUE(d.seat->IsSeated);
  d.runSteps(5);
  d.blocker->setEnabled(false);  // standing up enables it again

  const Vec3 before = d.player->position();
  d.seat->SeatOn();
  EXPECT_EQ(d.state(), kInZone);
  EXPECT_NEAR((d.player->position() - before).length(), 0, 1e-4f);
  const Vec3 euler = d.player->localEulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  d.runSteps(5);  // the controller back in the world reports the zone again
  EXPECT_EQ(d.state(), kInZone);

  // Out: in the step the zone reports the exit the character stands up and jumps, which it
  // can do only because inCar is cleared first.
  ASSERT_TRUE(d.walkUntil(-1, false));
  EXPECT_EQ(d.state(), kOutside);
  EXPECT_FLOAT_EQ(d.movement->velocity.y, d.jumpSpeed());
}

struct SeatCase {
  const char* name;
  bool seatedBefore;
  float carKmh;
  bool seatedAfter;
};

// The seat button acts only below 2 km/h, both ways.
TEST(CarParenter, SeatButtonIsRefusedAtTwoKilometresAnHourOrMore) {
  const SeatCase cases[] = {
      {"sit down at rest", false, 0, true},   {"sit down at 1.9", false, 1.9f, true},
      {"sit down at 2", false, 2, false},     {"sit down at 3", false, 3, false},
      {"stand up at 1.9", true, 1.9f, false}, {"stand up at 2", true, 2, true},
      {"stand up at 3", true, 3, true}};
  for (const SeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    Driveway d;
    d.startAndSettle();
    ASSERT_TRUE(d.walkUntil(1, true));
    if (c.seatedBefore) d.seat->SeatOn();
    const std::string before = d.state();
    d.carSpeed(c.carKmh);
    d.seat->SeatOn();
    EXPECT_EQ(d.seat->IsSeated, c.seatedAfter);
    if (c.seatedAfter == c.seatedBefore)
      EXPECT_EQ(d.state(), before);
    else
      EXPECT_EQ(d.state(), c.seatedAfter ? kSeated : kInZone);
  }
}

TEST(CarParenter, SeatButtonOutsideTheZoneAndOtherTagsChangeNothing) {
  Driveway outside;
  outside.startAndSettle();
  outside.seat->SeatOn();
  EXPECT_EQ(outside.state(), kOutside);

  Driveway stranger;
  stranger.seat->NameOfPlayer = "Driver";
  stranger.startAndSettle();
  EXPECT_FALSE(stranger.walkUntil(1, true));
  stranger.seat->SeatOn();
  EXPECT_EQ(stranger.state(), kOutside);
}

}  // namespace
}  // namespace glowplug
