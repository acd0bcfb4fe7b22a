// The countryside's yard lantern as the scene data builds it: the globe on its post stands by day
// and by night, and the clock switches only the light inside it and the glass's glow.
#include <gtest/gtest.h>

#include <string>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/game_scene.h"
#include "world/day_night_cycle.h"

namespace glowplug {
namespace {

using test::GameScene;

struct Hour {
  // Hour on a 24-hour clock. It also goes into the test's name with its fraction cut off, so 22
  // and 22.5, both lit, would clash as Night22, and GoogleTest needs unique names.
  float hour;
  bool lit;
};

class CountrysideLantern : public ::testing::TestWithParam<Hour> {};

TEST_P(CountrysideLantern, TheGlobeStandsAndOnlyItsLightAndGlowSwitch) {
  GameScene countryside("Countryside");
  // TimeCycle takes the time as a fraction of a day: 12 gives 0.5 and 3 gives 0.125. The hour is a
  // float, so the division keeps its fraction.
  countryside.object("Sky/Sun").component<DayNightCycle>()->TimeCycle = GetParam().hour / 24;
  countryside.frames(5);
  const SceneObject& globe = countryside.object("Sky/Lamps/YardLantern/Globe");
  EXPECT_TRUE(globe.activeInHierarchy()) << "the globe is not drawn";
  EXPECT_TRUE(countryside.object("Sky/Lamps/YardLantern/Post").activeInHierarchy());
  const SceneObject& lamp = countryside.object("Sky/Lamps/YardLantern/Lamp");
  const Light* light = lamp.component<Light>();
  ASSERT_NE(light, nullptr);
  // False if either the lamp object is inactive or the light itself is disabled, so the test
  // accepts both ways of switching it off.
  EXPECT_EQ(light->isActiveAndEnabled(), GetParam().lit);
  EXPECT_EQ(lamp.shape.kind, Shape::Kind::None) << "the switched object draws nothing";
  EXPECT_LT((lamp.position() - globe.position()).length(), 0.01f) << "the light is in the globe";
  // The shape holds only its material's name, so the asset is looked up in the scene. The cast
  // gives null for a missing asset as well as for one of another type.
  const auto* glass =
      dynamic_cast<const Material*>(countryside.scene().findAsset(globe.shape.material));
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->isKeywordEnabled("_EMISSION"), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Hours, CountrysideLantern,
                         ::testing::Values(Hour{10, false}, Hour{12, false}, Hour{22, true},
                                           Hour{3, true}),
                         [](const auto& hour) {
                           return std::string(hour.param.lit ? "Night" : "Day") +
                                  std::to_string(static_cast<int>(hour.param.hour));
                         });

}  // namespace
}  // namespace glowplug
