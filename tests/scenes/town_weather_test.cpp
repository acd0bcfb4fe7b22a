// The town's weather as the town places it: one snowfall, the one the settings panel's slider
// thins and thickens, shown with the fog while it snows and gone with it in clear air. (The
// town's sleep turning it is tests/scenes/shipped_beds_test.cpp's.)
#include <gtest/gtest.h>

#include "engine/particle_effect.h"
#include "engine/scene.h"
#include "menus/airfield_setup.h"
#include "tests/support/game_scene.h"
#include "world/snow.h"

namespace glowplug {
namespace {

using test::GameScene;

TEST(TownWeather, TheSwitchDrivesTheSnowfallOfTheSettingsSlider) {
  GameScene town("Town", 12);
  Snow& weather = *town.object("Weather").component<Snow>();
  SceneObject& snowfall = town.object("Weather/Snow");
  ASSERT_EQ(weather.snow, &snowfall);
  EXPECT_EQ(town.object("Settings").component<AirfieldSetup>()->Snow,
            snowfall.component<ParticleEffect>())
      << "the slider sets the rate of the weather's own snowfall";
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_EQ(snowfall.activeInHierarchy(), weather.isSnow);
    EXPECT_EQ(town.scene().renderSettings.fog, weather.isSnow);
    const bool was = weather.isSnow;
    weather.ChangeWeatherCondition();
    town.frames(1);
    EXPECT_NE(weather.isSnow, was);
  }
}

}  // namespace
}  // namespace glowplug
