// The kidnapping screen as a player sees it: over the town's controls it leaves the screen dark,
// the walking stick and the balance gone under it, with only its line of text to read.
#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/frontend/ui_picture.h"

namespace glowplug::test {
namespace {

// A light world behind the widgets, so that anything the screen failed to cover would show.
constexpr Color kWorld{0.5f, 0.62f, 0.75f, 1};
constexpr Rect kWalkStick{60, 60, 320, 320};
constexpr Rect kBalance{1600, 872, 290, 66};
constexpr Rect kWords{460, 500, 1000, 80};

TEST(KidnappingLook, TheScreenDarkensEverythingButItsWords) {
  SceneRun town("Town", 23);
  town.frames(2);
  UiPicture picture;
  picture.draw(town.scene(), kWorld);
  const double stickBefore = luma(picture.mean(kWalkStick));
  const double balanceBefore = luma(picture.mean(kBalance));

  town.scene().find("KidnappingScreen")->setActive(true);
  town.frames(1);
  picture.draw(town.scene(), kWorld);
  picture.savePng("/tmp/glowplug_kidnapping_screen.png");
  EXPECT_GT(stickBefore, 0.3);
  EXPECT_GT(balanceBefore, 0.1);
  EXPECT_LT(luma(picture.mean(kWalkStick)), 0.02);
  EXPECT_LT(luma(picture.mean(kBalance)), 0.02);
  EXPECT_LT(luma(picture.mean({0, 0, 1920, 1080})), 0.05);
  EXPECT_GT(luma(picture.mean(kWords)), 0.05);
}

}  // namespace
}  // namespace glowplug::test
