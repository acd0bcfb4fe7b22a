// Looking about: a drag on the look area turns the camera's pitch and the body's yaw. The touch
// area sits before the camera in scene order, so a drag is looked with in the same frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui_touch_area.h"
#include "player/fixed_touch_field.h"
#include "player/mouse.h"
#include "player/player_types.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

constexpr float kSensitivity = 120;  // 2 degrees per pixel, whatever the frame rate

struct Rig {
  explicit Rig(int framesPerSecond = 60) {
    registerPlayerTypes(world.registry);
    world.engine.targetFrameRate = framesPerSecond;
    area = &scene->createObject("LookArea");
    world.add<TouchArea>(*scene, *area);
    field = &world.add<FixedTouchField>(*scene, *area);
    body = &scene->createObject("Player");
    camera = &scene->createObject("Camera", body);
    mouse = &world.add<Mouse>(*scene, *camera);
    mouse->playerBody = body;
    mouse->touchField = field;
    mouse->mousesensitivity = kSensitivity;
  }
  void start() {
    world.engine.setScene(std::move(building));
    world.frames(1);
  }
  float yaw() const { return body->localEulerAngles().y; }

  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = building.get();
  SceneObject* area = nullptr;
  SceneObject* body = nullptr;
  SceneObject* camera = nullptr;
  FixedTouchField* field = nullptr;
  Mouse* mouse = nullptr;
};

TEST(Look, StartsAtEightHundredSensitivity) {
  Mouse m;
  EXPECT_FLOAT_EQ(m.mousesensitivity, 800);
  EXPECT_FLOAT_EQ(m.xRoataion, 0);
}

TEST(Look, DraggingRightTurnsRightAndDraggingUpLooksUp) {
  Rig t;
  t.start();
  Engine& e = t.world.engine;
  e.pointerDown(0, {100, 100}, t.area);
  e.pointerMove(0, {105, 100});
  t.world.frames(1);
  EXPECT_EQ(t.field->TouchDist, (Vec2{5, 0}));
  EXPECT_NEAR(t.yaw(), 10, 1e-3f);
  EXPECT_GT(t.body->forward().x, 0);  // right of +z

  e.pointerMove(0, {105, 110});
  t.world.frames(1);
  EXPECT_EQ(t.mouse->lockAxis, (Vec2{0, 10}));
  EXPECT_NEAR(t.mouse->xRoataion, -20, 1e-3f);
  EXPECT_GT(t.camera->forward().y, 0);  // above the horizon
  EXPECT_NEAR(t.yaw(), 10, 1e-3f);

  t.world.frames(1);  // a finger held still drags nothing
  EXPECT_EQ(t.field->TouchDist, (Vec2{0, 0}));
  EXPECT_NEAR(t.mouse->xRoataion, -20, 1e-3f);

  e.pointerUp(0, {200, 300});
  t.world.frames(1);
  EXPECT_FALSE(t.field->Pressed);
  EXPECT_EQ(t.field->TouchDist, (Vec2{0, 0}));
  EXPECT_NEAR(t.mouse->xRoataion, -20, 1e-3f);
}

TEST(Look, PitchStopsAtNinetyEitherWay) {
  Rig t;
  t.start();
  Engine& e = t.world.engine;
  e.pointerDown(0, {0, 0}, t.area);
  const float drags[] = {60, 60, -200, -10};  // up past the limit, further up, down past, further
  const float expected[] = {-90, -90, 90, 90};
  float y = 0;
  for (size_t i = 0; i < std::size(drags); ++i) {
    y += drags[i];
    e.pointerMove(0, {0, y});
    t.world.frames(1);
    EXPECT_FLOAT_EQ(t.mouse->xRoataion, expected[i]) << "drag " << i;
    EXPECT_NEAR(t.camera->localEulerAngles().x, expected[i] < 0 ? 270 : 90, 1e-2f);
  }
}

struct PointerCase {
  const char* name;
  int otherFinger;  // a finger already down elsewhere; -2 for none
  int pointerId;    // the pointer that goes down on the area
  bool usesMouse;
};

TEST(Look, TheMouseReadsTheMouseAndAFingerReadsItsOwnTouch) {
  const PointerCase cases[] = {
      {"first finger", -2, 0, false},
      {"second finger, index 1 of 2", 0, 1, false},
      {"mouse pointer", -2, -1, true},
      {"finger id past the touch count", 0, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.start();
    Engine& e = t.world.engine;
    if (c.otherFinger >= 0) e.pointerDown(c.otherFinger, {900, 900}, nullptr);
    e.pointerDown(c.pointerId, {100, 100}, t.area);
    EXPECT_EQ(t.field->PointerId, c.pointerId);
    e.input().mousePosition = {130, 100};  // the mouse and the finger move differently
    if (c.pointerId >= 0) e.pointerMove(c.pointerId, {107, 100});
    t.world.frames(1);
    EXPECT_EQ(t.field->TouchDist, (c.usesMouse ? Vec2{30, 0} : Vec2{7, 0}));
  }
}

// The drag is a distance on the screen, so the angle follows the pixels and not the frames: half
// a second of the same steady drag turns the view alike at every frame rate, and as far at 60 as
// the look always turned there.
TEST(Look, TheSameDragTurnsTheSameAngleAtAnyFrameRate) {
  for (int fps : {30, 50, 60, 120}) {
    SCOPED_TRACE(fps);
    Rig t(fps);
    t.start();
    Engine& e = t.world.engine;
    e.pointerDown(0, {100, 100}, t.area);
    const int frames = fps / 2;
    for (int i = 1; i <= frames; ++i) {
      const float done = static_cast<float>(i) / static_cast<float>(frames);
      e.pointerMove(0, {100 + 30 * done, 100 + 10 * done});
      t.world.frames(1);
    }
    EXPECT_NEAR(t.yaw(), 60, 1e-2f);              // 30 pixels right
    EXPECT_NEAR(t.mouse->xRoataion, -20, 1e-2f);  // 10 pixels up
  }
}

struct FingerCase {
  const char* name;
  std::vector<int> before;  // fingers already down elsewhere when the look finger goes down
  int lookFinger;
  int lifts;  // one of them lifts after the first frame of the look; -2 for none
  int joins;  // a finger that goes down after the first frame; -2 for none
};

// Other fingers walk, press buttons, come and go while one finger looks; each frame the look
// takes the looking finger's own movement and nothing of theirs.
TEST(Look, FollowsItsOwnFingerWhateverItsPlaceAmongTheTouches) {
  const FingerCase cases[] = {
      {"the walking finger 0 lifts while finger 1 looks", {0}, 1, 0, -2},
      {"finger 0 looks, having gone down after finger 1", {1}, 0, -2, -2},
      {"finger 3 looks beside finger 0", {0}, 3, -2, -2},
      {"finger 0 lifts and finger 2 joins while finger 1 looks", {0}, 1, 0, 2},
      {"finger 1 joins while finger 0 looks", {}, 0, -2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.start();
    Engine& e = t.world.engine;
    Vec2 other{900, 900};
    for (int finger : c.before) e.pointerDown(finger, other, nullptr);
    e.pointerDown(c.lookFinger, {100, 100}, t.area);
    for (int frame = 1; frame <= 3; ++frame) {
      SCOPED_TRACE(frame);
      if (frame == 2 && c.lifts >= 0) e.pointerUp(c.lifts, other);
      if (frame == 2 && c.joins >= 0) e.pointerDown(c.joins, other, nullptr);
      other += Vec2{40, -25};  // the others move, and so does the mouse
      for (const auto& touch : e.input().touches()) {
        if (touch.fingerId != c.lookFinger) e.pointerMove(touch.fingerId, other);
      }
      e.input().mousePosition = other;
      e.pointerMove(c.lookFinger, {100.0f + 5.0f * static_cast<float>(frame), 100});
      t.world.frames(1);
      EXPECT_EQ(t.field->TouchDist, (Vec2{5, 0}));
    }
    EXPECT_NEAR(t.yaw(), 30, 1e-3f);
    EXPECT_FLOAT_EQ(t.mouse->xRoataion, 0);
  }
}

}  // namespace
}  // namespace glowplug
