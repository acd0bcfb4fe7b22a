// Taking, dropping and throwing on the real physics world: a 2 kg ball and a hand that faces +x.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "player/interactor.h"
#include "player/pick_up.h"
#include "player/player_types.h"
#include "player/taker.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

constexpr float kMass = 2;
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

struct Rig {
  Rig() {
    registerPlayerTypes(world.registry);
    world.engine.targetFrameRate = 50;  // one physics step per frame after the first
    hand = &scene->createObject("Hand");
    hand->setLocalPosition({0, 1, 0});
    hand->setLocalEulerAngles({0, 90, 0});
    ball = &scene->createObject("Ball");
    ball->setLocalPosition({0, 1, 0.5f});
    body = &world.add<Rigidbody>(*scene, *ball);
    body->mass = kMass;
    world.add<SphereCollider>(*scene, *ball).radius = 0.1f;
    pickUp = &world.add<PickUp>(*scene, *ball);
    pickUp->hand = hand;
  }
  void start() {
    world.engine.setScene(std::move(building));
    world.frames(1);
  }
  void holdStill() { body->setVelocity({0, 0, 0}); }
  bool free() const {
    return body->useGravity && body->constraints == RigidbodyConstraints::None &&
           !body->freezeRotation() && ball->parent() == nullptr;
  }
  bool held() const {
    return !body->useGravity && body->constraints == RigidbodyConstraints::All &&
           ball->parent() == hand;
  }

  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = building.get();
  SceneObject* hand = nullptr;
  SceneObject* ball = nullptr;
  Rigidbody* body = nullptr;
  PickUp* pickUp = nullptr;
};

TEST(PickUp, FindsItsOwnBodyWhenItStarts) {
  Rig t;
  EXPECT_EQ(t.pickUp->PhysBody, nullptr);
  t.start();
  EXPECT_EQ(t.pickUp->PhysBody, t.body);
  EXPECT_FLOAT_EQ(t.pickUp->throwing, 1500);
}

// A mounting point shows the part it lets go and hands it over in the same press, before the
// part's start has run: the take still holds it.
TEST(PickUp, ShownAndTakenInOneFrameItIsHeld) {
  Rig t;
  t.ball->setActive(false);
  t.start();
  t.ball->setActive(true);
  EXPECT_EQ(t.pickUp->PhysBody, nullptr) << "not started yet";
  t.pickUp->Take();
  EXPECT_TRUE(t.held());
}

TEST(PickUp, TakeParentsToTheHandWhereItIsAndTheBallThenMovesWithTheHand) {
  Rig t;
  t.start();
  const Vec3 before = t.ball->position();
  t.pickUp->Take();
  EXPECT_TRUE(t.held());
  EXPECT_TRUE(t.body->freezeRotation());
  EXPECT_NEAR((t.ball->position() - before).length(), 0, 1e-5f);

  t.hand->setLocalPosition({3, 1, 0});
  t.world.frames(5);
  EXPECT_NEAR((t.ball->position() - (before + Vec3{3, 0, 0})).length(), 0, 1e-3f);

  t.pickUp->Take();  // second press drops it where the hand holds it now
  EXPECT_TRUE(t.free());
  t.holdStill();
  t.world.frames(1);
  EXPECT_NEAR(t.body->velocity().y, -kGravity * kStep, 1e-3f);  // falling again
}

TEST(PickUp, ThrowPushesWithFifteenHundredNewtonsOverOneStepAlongTheHandsForward) {
  Rig t;
  t.start();
  t.holdStill();
  t.pickUp->Take();
  t.world.frames(1);
  t.pickUp->Throw();
  EXPECT_TRUE(t.free());
  t.world.frames(1);
  // 1500 N on 2 kg for 0.02 s: 15 m/s along the hand's forward (+x), and gravity's share down.
  const Vec3 v = t.body->velocity();
  EXPECT_NEAR(v.x, 1500 / kMass * kStep, 0.01f);
  EXPECT_NEAR(v.y, -kGravity * kStep, 0.01f);
  EXPECT_NEAR(v.z, 0, 0.01f);
  t.world.frames(1);  // a force, not a lasting push: only gravity acts afterwards
  EXPECT_NEAR(t.body->velocity().x, 1500 / kMass * kStep, 0.01f);
}

struct ThrowCase {
  const char* name;
  bool takeFirst;
  bool detachAfterTaking;
};

TEST(PickUp, ThrowIgnoresAnObjectThatIsNotInTheHand) {
  const ThrowCase cases[] = {{"free object", false, false},
                             {"held but detached by other means", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.start();
    if (c.takeFirst) t.pickUp->Take();
    if (c.detachAfterTaking) t.ball->setParent(nullptr);
    const bool gravityBefore = t.body->useGravity;
    t.holdStill();
    t.pickUp->Throw();
    EXPECT_EQ(t.body->useGravity, gravityBefore);
    t.world.frames(1);
    EXPECT_NEAR(t.body->velocity().x, 0, 1e-4f);
    // Take still goes by gravity: the detached one, with gravity off, counts as held and drops.
    t.pickUp->Take();
    EXPECT_EQ(t.body->useGravity, !gravityBefore);
  }
}

TEST(PickUp, TakeOnABodyThatStartsWithoutGravityDropsIt) {
  Rig t;
  t.body->useGravity = false;
  t.start();
  t.pickUp->Take();
  EXPECT_TRUE(t.free());
}

TEST(PickUp, WithoutABodySaysSoOnceAndIgnoresTheButtons) {
  test::TestWorld world;
  registerPlayerTypes(world.registry);
  auto building = world.newScene();
  SceneObject& box = building->createObject("Box");
  auto& pickUp = world.add<PickUp>(*building, box);
  pickUp.hand = &building->createObject("Hand");
  world.engine.setScene(std::move(building));
  world.frames(3);
  pickUp.Take();
  pickUp.Throw();
  EXPECT_EQ(box.parent(), nullptr);
  ASSERT_EQ(world.engine.logLines().size(), 1u);
  EXPECT_EQ(world.engine.logLines()[0],
            "Box#PickUp: PhysBody is not set; the object has no Rigidbody to carry");
}

// The whole road: the ray finds the Taker, the take and throw buttons reach the PickUp.
TEST(PickUp, TakeAndThrowButtonsReachItThroughTheInteractor) {
  Rig t;
  auto& taker = t.world.add<Taker>(*t.scene, *t.ball);
  taker.isTake.add(*t.pickUp, *t.pickUp->type().op("Take"));
  taker.isThrow.add(*t.pickUp, *t.pickUp->type().op("Throw"));
  t.body->useGravity = false;  // floats in front of the viewer until taken
  SceneObject& viewer = t.scene->createObject("Viewer");
  viewer.setLocalPosition({0, 1, -0.5f});
  auto& interactor = t.world.add<Interactor>(*t.scene, viewer);
  interactor.interactableLayer = LayerMask{1u};
  t.start();
  t.body->useGravity = true;
  t.world.frames(1);
  ASSERT_TRUE(interactor.taker);
  interactor.Taked();
  EXPECT_TRUE(t.held());
  interactor.Throwed();
  EXPECT_TRUE(t.free());
}

}  // namespace
}  // namespace glowplug
