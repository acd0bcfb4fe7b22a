// The town's street lanterns as the scene data builds them: the globes stand by day and by night,
// and the clock switches only their lights and the glass's glow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

constexpr const char* kGlass = "LanternGlass";

// The lantern globes of the street: the objects drawn in the lanterns' glass.
std::vector<const SceneObject*> globes(const GameScene& town) {
  std::vector<const SceneObject*> found;
  const SceneObject& street = town.object("Street");
  for (const SceneObject* o : town.scene().objects()) {
    if (o->isChildOf(&street) && o->shape.material == kGlass) found.push_back(o);
  }
  return found;
}

// The light of the street that stands inside `globe`, or nullptr.
const Light* lightIn(const GameScene& town, const SceneObject& globe) {
  for (const Component* c : town.scene().components()) {
    const auto* light = dynamic_cast<const Light*>(c);
    if (light && light->object().isChildOf(&town.object("Street")) &&
        (light->object().position() - globe.position()).length() < 0.01f) {
      return light;
    }
  }
  return nullptr;
}

struct Hour {
  int hour;
  bool lit;
};

class TownLanterns : public ::testing::TestWithParam<Hour> {};

TEST_P(TownLanterns, TheGlobesStandAndOnlyTheirLightsAndGlowSwitch) {
  GameScene town("Town", GetParam().hour);
  town.frames(5);
  const std::vector<const SceneObject*> found = globes(town);
  EXPECT_EQ(found.size(), 7u);
  for (const SceneObject* globe : found) {
    EXPECT_TRUE(globe->activeInHierarchy()) << globe->path() << " is not drawn";
    const Light* light = lightIn(town, *globe);
    ASSERT_NE(light, nullptr) << globe->path() << " has no light";
    EXPECT_EQ(light->isActiveAndEnabled(), GetParam().lit) << light->object().path();
  }
  const auto* glass = dynamic_cast<const Material*>(town.scene().findAsset(kGlass));
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->isKeywordEnabled("_EMISSION"), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Hours, TownLanterns,
                         ::testing::Values(Hour{12, false}, Hour{22, true}, Hour{3, true}),
                         [](const auto& hour) {
                           return std::string(hour.param.lit ? "Night" : "Day") +
                                  std::to_string(hour.param.hour);
                         });

}  // namespace
}  // namespace glowplug
