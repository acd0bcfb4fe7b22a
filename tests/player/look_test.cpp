// Looking about: a drag on the look area turns the camera's pitch and the body's yaw. The touch
// area sits before the camera in scene order, so a drag is looked with in the same frame.
#include <gtest/gtest.h>

#include "engine/ui_touch_area.h"
#include "player/fixed_touch_field.h"
#include "player/mouse.h"
#include "player/player_types.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

constexpr float kSensitivity = 100;  // at 50 frames a second: 2 degrees per pixel

struct Rig {
  Rig() {
    registerPlayerTypes(world.registry);
    world.engine.targetFrameRate = 50;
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

TEST(Look, APointerIdThatIsNoTouchIndexReadsTheMouse) {
  const PointerCase cases[] = {
      {"first finger", -2, 0, false},
      {"second finger, index 1 of 2", 0, 1, false},
      {"mouse pointer", -2, -1, true},
      {"finger id past the touch count", 0, 3, true},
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

}  // namespace
}  // namespace glowplug
