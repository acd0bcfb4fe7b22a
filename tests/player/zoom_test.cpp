// Zooming at 60 frames a second: 2 degrees of field of view a frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/camera.h"
#include "player/player_types.h"
#include "player/zoom.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

struct Rig {
  Rig() {
    registerPlayerTypes(world.registry);
    world.engine.targetFrameRate = 60;
    SceneObject& o = scene->createObject("Camera");
    camera = &world.add<Camera>(*scene, o);
    zoom = &world.add<Zoom>(*scene, o);
    zoom->cameraPlayer = camera;
    world.engine.setScene(std::move(building));
  }
  // Field of view after each of n frames, to whole degrees.
  std::string frames(int n) {
    std::string log;
    for (int i = 0; i < n; ++i) {
      world.engine.frame();
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(camera->fieldOfView));
      log += (log.empty() ? "" : " ") + std::string(buf);
    }
    return log;
  }

  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = building.get();
  Camera* camera = nullptr;
  Zoom* zoom = nullptr;
};

TEST(Zoom, NarrowsFromSixtyToTwentyInAThirdOfASecondAndStays) {
  Rig t;
  t.frames(1);
  EXPECT_FLOAT_EQ(t.camera->fieldOfView, 60);
  t.zoom->Zooming();
  t.frames(19);
  EXPECT_NEAR(t.camera->fieldOfView, 22, 1e-3f);
  t.frames(1);  // the twentieth frame: a third of a second
  EXPECT_NEAR(t.camera->fieldOfView, 20, 1e-3f);
  t.frames(10);
  EXPECT_NEAR(t.camera->fieldOfView, 20, 1e-3f);
}

TEST(Zoom, ZoomingTwiceQuicklyTurnsBackTowardsSixty) {
  Rig t;
  t.frames(1);
  t.zoom->Zooming();
  EXPECT_EQ(t.frames(5), "58 56 54 52 50");
  t.zoom->Zooming();
  EXPECT_FALSE(t.zoom->isZoom);
  EXPECT_EQ(t.frames(7), "52 54 56 58 60 60 60");
}

TEST(Zoom, OvershootsByLessThanOneFramesChangeWhenTheRateDoesNotDivide) {
  Rig t;
  t.zoom->SmoothTime = 150;  // 2.5 degrees a frame
  t.zoom->ZoomFOV = 36;
  t.frames(1);
  t.zoom->Zooming();
  t.frames(10);
  EXPECT_NEAR(t.camera->fieldOfView, 35, 1e-3f);  // 37.5 was still above 36
  t.frames(3);
  EXPECT_NEAR(t.camera->fieldOfView, 35, 1e-3f);
}

}  // namespace
}  // namespace glowplug
