// The engine's own guards on what comes in from outside: axes read as a stick does, pointers
// stay on the screen, and no transform ever takes NaN or infinity, whichever path it comes by;
// the first refusal for an object writes one debug log line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(InputBounds, AxesAreClampedToAStickRange) {
  struct Case {
    float set, read;
  };
  const Case cases[] = {{0.5f, 0.5f}, {-1, -1},    {1.5f, 1}, {-3e38f, -1},
                        {kInf, 1},    {-kInf, -1}, {kNaN, 0}};
  Input input;
  for (const Case& c : cases) {
    input.setAxis("Vertical", c.set);
    EXPECT_EQ(input.axis("Vertical"), c.read) << c.set;
  }
}

TEST(InputBounds, PointersAreTakenOnTheScreen) {
  Registry registry;
  Engine engine(registry, nullptr);
  struct Case {
    Vec2 given, taken;
  };
  const Case cases[] = {
      {{100, 200}, {100, 200}},   {{-5, 2000}, {0, 1080}}, {{3e38f, -3e38f}, {1920, 0}},
      {{kInf, -kInf}, {1920, 0}}, {{kNaN, kNaN}, {0, 0}},
  };
  for (const Case& c : cases) {
    engine.pointerDown(3, c.given, nullptr);
    ASSERT_EQ(engine.input().touches().size(), 1u);
    EXPECT_EQ(engine.input().touches()[0].position.x, c.taken.x) << c.given.x;
    EXPECT_EQ(engine.input().touches()[0].position.y, c.taken.y) << c.given.y;
    engine.pointerMove(-1, c.given);
    EXPECT_EQ(engine.input().mousePosition.x, c.taken.x) << c.given.x;
    EXPECT_EQ(engine.input().mousePosition.y, c.taken.y) << c.given.y;
    engine.pointerUp(3, c.given);
    EXPECT_TRUE(engine.input().touches().empty());
  }
}

// Every way of moving, turning or scaling an object refuses a value that is not finite and keeps
// the one it had; the object's first refusal is logged once.
TEST(InputBounds, ATransformNeverTakesNaNOrInfinity) {
  Registry registry;
  Engine engine(registry, nullptr);
  Scene scene(engine, "Test");
  SceneObject& parent = scene.createObject("Parent", nullptr);
  SceneObject& child = scene.createObject("Child", &parent);
  parent.setLocalPosition({1, 2, 3});
  child.setLocalPosition({0, 1, 0});
  const std::vector<void (*)(SceneObject&)> moves = {
      [](SceneObject& o) {
        o.setLocalPosition({kNaN, 0, 0});
      },
      [](SceneObject& o) {
        o.setPosition({0, kInf, 0});
      },
      [](SceneObject& o) {
        o.translate({0, 0, -kInf});
      },
      [](SceneObject& o) {
        o.setLocalRotation({kNaN, 0, 0, 1});
      },
      [](SceneObject& o) {
        o.setRotation({0, 0, 0, kInf});
      },
      [](SceneObject& o) {
        o.setLocalEulerAngles({kNaN, 0, 0});
      },
      [](SceneObject& o) {
        o.rotate({0, kInf, 0});
      },
      [](SceneObject& o) {
        o.setLocalScale({1, kNaN, 1});
      },
      [](SceneObject& o) {
        o.setPose({kNaN, 0, 0}, {0, 0, 0, kNaN});
      },
  };
  for (SceneObject* o : {&parent, &child}) {
    for (auto move : moves) move(*o);
  }
  EXPECT_EQ(parent.localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(child.position(), (Vec3{1, 3, 3}));
  EXPECT_EQ(child.localRotation().w, 1.0f);
  EXPECT_EQ(child.localScale(), Vec3::one());
  EXPECT_EQ(engine.logLines(),
            (std::vector<std::string>{
                "object \"Parent\": refused a position that is not a finite number; it keeps the "
                "one it had",
                "object \"Parent/Child\": refused a position that is not a finite number; it keeps "
                "the one it had"}));
  // Finite values still go through.
  child.setPosition({4, 5, 6});
  EXPECT_EQ(child.position(), (Vec3{4, 5, 6}));
}

}  // namespace
}  // namespace glowplug
