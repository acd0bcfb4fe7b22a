// The game-wide helpers: lamp glow on shared materials, glass opacity, restart by reactivation,
// random draws over the engine's generator, and carried objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/carried.h"
#include "core/glass.h"
#include "core/lamp_glow.h"
#include "core/random_draws.h"
#include "core/restart.h"
#include "core/tags.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

// Checks the core helpers on a real engine that a TestWorld steps by hand, except the glass and
// tag tests, which need no world. The other tests build a scene, keep plain references to its
// objects, components and assets, and then move the scene into the engine, so those references
// must outlive the move. This helper supports that pattern: it hands a new asset to the scene,
// which owns it, and returns it under its concrete type. Results are read back through component
// state or engine events.
template <class A, class... Args>
A& asset(Scene& scene, Args&&... args) {
  return static_cast<A&>(scene.addAsset(std::make_unique<A>(std::forward<Args>(args)...)));
}

TEST(LampGlow, ASharedMaterialLightsEveryRendererThatUsesIt) {
  test::TestWorld world;
  auto scene = world.newScene();
  Material& bulb = asset<Material>(*scene, "Bulb");
  Material& shade = asset<Material>(*scene, "Shade");
  SceneObject& hall = scene->createObject("HallLamp");
  SceneObject& kitchen = scene->createObject("KitchenLamp");
  auto& hallRenderer = world.add<Renderer>(*scene, hall);
  auto& kitchenRenderer = world.add<Renderer>(*scene, kitchen);
  hallRenderer.materials = {&bulb};
  kitchenRenderer.materials = {&bulb, &shade};
  auto& light = world.add<Light>(*scene, hall);
  light.setEnabled(false);
  world.engine.setScene(std::move(scene));
  world.frames(1);

  setLamp(&bulb, &light, true);
  EXPECT_TRUE(hallRenderer.material()->isKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(kitchenRenderer.material()->isKeywordEnabled("_EMISSION"));
  // Only the material passed in may change, even though the kitchen renderer holds both.
  EXPECT_FALSE(shade.isKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(light.enabled());

  setLamp(&bulb, &light, false);
  EXPECT_FALSE(kitchenRenderer.material()->isKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(light.enabled());

  setGlow(&shade, true);
  // Slot 1 is the shade, so a glow has to reach materials beyond a renderer's first one.
  EXPECT_TRUE(kitchenRenderer.materials[1]->isKeywordEnabled("_EMISSION"));
  // Unset references in scene data are not checked by the game: the helpers must not crash.
  setGlow(nullptr, true);
  setLamp(nullptr, nullptr, true);
  // The bulb was switched off above, so finding the keyword on again proves that a missing light
  // does not stop the material from being lit.
  setLamp(&bulb, nullptr, true);
  EXPECT_TRUE(bulb.isKeywordEnabled("_EMISSION"));
}

TEST(Glass, OpacityIsTheColourAlpha) {
  Material glass("RearWindow");
  glass.color = {0.2f, 0.3f, 0.4f, 1};
  // 51 / 255 = 0.2, the alpha expected below.
  setGlassOpacity(&glass, alphaFrom255(51));
  EXPECT_FLOAT_EQ(glass.color.a, 0.2f);
  EXPECT_FLOAT_EQ(glass.color.r, 0.2f);  // only the alpha changes
  // Out-of-range opacities are clamped: 1.7 ends as 1 and -0.1 as 0.
  setGlassOpacity(&glass, 1.7f);
  EXPECT_FLOAT_EQ(glass.color.a, 1.0f);
  setGlassOpacity(&glass, -0.1f);
  EXPECT_FLOAT_EQ(glass.color.a, 0.0f);
  EXPECT_FLOAT_EQ(alphaFrom255(255), 1.0f);
  setGlassOpacity(nullptr, 0.5f);
}

// The phone's speaker: "SpeakerObject" holds the source on a child, like the scene data does.
struct SpeakerWorld {
  // Members initialise in declaration order: the world makes the building, and the references
  // below bind to objects inside it, so this order must stay.
  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  SceneObject& holder = building->createObject("SpeakerObject");
  SceneObject& cone = building->createObject("Cone", &holder);
  AudioSource& speaker = world.add<AudioSource>(*building, cone);
  AudioClip& dialTone = asset<AudioClip>(*building, "DialTone", 10.0, "dial.ogg");
  AudioClip& order = asset<AudioClip>(*building, "Order", 4.0, "order.ogg");
  std::vector<std::string> events;

  SpeakerWorld() {
    speaker.clip = &dialTone;
    world.engine.onEvent([this](const Event& e) {
      // rfind with position 0 is a prefix test; the clip name is read only from sound events.
      if (e.type.rfind("sound_", 0) == 0) {
        events.push_back(e.type + ":" + e.data["clip"].get<std::string>());
      }
    });
  }
  void start() {
    // Leaves building null, so start can run only once; the references stay usable because the
    // engine now holds the scene.
    world.engine.setScene(std::move(building));
    world.frames(1);
  }
};

TEST(Restart, ReactivationStartsTheNewClipFromZero) {
  SpeakerWorld w;
  w.start();
  w.world.frames(90);
  // The frame run by start begins the clip at zero; the 90 after it, at 60 per second, give 1.5 s.
  EXPECT_NEAR(w.speaker.time(), 1.5, 1e-9);
  // The holder is toggled, not the cone that carries the source, so the restart has to reach a
  // child through its parent.
  restartWithClip(w.holder, w.speaker, &w.order);
  EXPECT_EQ(w.speaker.clip, &w.order);
  EXPECT_TRUE(w.speaker.isPlaying());
  EXPECT_DOUBLE_EQ(w.speaker.time(), 0.0);
  EXPECT_TRUE(w.holder.activeSelf());

  w.world.frames(30);
  restartWithClip(w.holder, w.speaker, &w.order);  // the same clip starts over as well
  EXPECT_DOUBLE_EQ(w.speaker.time(), 0.0);
  // One play comes from the scene start, then each restart adds a stop and a play, with the old
  // clip's stop first.
  EXPECT_EQ(w.events, (std::vector<std::string>{"sound_played:DialTone", "sound_stopped:DialTone",
                                                "sound_played:Order", "sound_stopped:Order",
                                                "sound_played:Order"}));
}

TEST(Restart, ASourceThatDoesNotPlayOnAwakeStaysSilent) {
  SpeakerWorld w;
  // Set before the scene starts, or the dial tone would already be playing. The restart relies on
  // play-on-awake: the clip is swapped, but nothing starts it.
  w.speaker.playOnAwake = false;
  w.start();
  restartWithClip(w.holder, w.speaker, &w.order);
  EXPECT_EQ(w.speaker.clip, &w.order);
  EXPECT_FALSE(w.speaker.isPlaying());
}

TEST(Restart, ReactivationRestartsAVideo) {
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& screen = scene->createObject("CRT_Screen");
  auto& player = world.add<VideoPlayer>(*scene, screen);
  auto& channel = asset<VideoClip>(*scene, "FirstChannel", 60.0, "first.mp4");
  auto& noise = asset<VideoClip>(*scene, "Interferences", 5.0, "noise.mp4");
  player.clip = &noise;
  world.engine.setScene(std::move(scene));
  world.frames(20);
  restartWithVideo(screen, player, &channel);
  EXPECT_EQ(player.clip, &channel);
  // The start with the scene counts as the first, the reactivation as the second.
  EXPECT_EQ(player.restartCount(), 2);
  EXPECT_DOUBLE_EQ(player.time(), 0.0);
  EXPECT_TRUE(player.isPlaying());
}

TEST(RandomDraws, GoThroughTheEngineGenerator) {
  test::TestWorld world;
  auto scene = world.newScene();
  auto& c = world.probe(*scene, scene->createObject("Dice"), "dice");
  world.engine.setScene(std::move(scene));

  Random& random = world.engine.random();
  // Queued values are handed out in order, one per draw: 3.7 becomes the integer 3, 0.25 passes
  // through, and each 99 is held to the top of its range, 4 for integers and 2.0 for floats.
  random.queue(3.7);
  random.queue(0.25);
  random.queue(99);
  random.queue(99);
  EXPECT_EQ(drawRange(c, 0, 5), 3);
  EXPECT_FLOAT_EQ(drawValue(c), 0.25f);
  EXPECT_EQ(drawRange(c, 0, 5), 4);                 // the upper end is excluded
  EXPECT_FLOAT_EQ(drawRange(c, 1.0f, 2.0f), 2.0f);  // the upper end is included

  // The four queued values are used up by now; a leftover would enter the first run but not the
  // second, and the sequences would differ.
  random.setSeed(42);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(drawRange(c, -1.0f, 1.0f));
  random.setSeed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drawRange(c, -1.0f, 1.0f), first[static_cast<size_t>(i)]);
  for (int i = 0; i < 200; ++i) {
    // Integer arguments pick the overload that excludes the upper end, so 4 must not appear.
    const int k = drawRange(c, 2, 4);
    EXPECT_TRUE(k == 2 || k == 3) << k;
  }
}

TEST(Carried, AnObjectIsHeldWhileItHasAParent) {
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& hand = scene->createObject("Hand");
  SceneObject& can = scene->createObject("OilCan");
  world.engine.setScene(std::move(scene));
  EXPECT_FALSE(isCarried(can));
  can.setParent(&hand);
  EXPECT_TRUE(isCarried(can));
  // Back at the scene root the can has no parent, which is all that being released means here.
  can.setParent(nullptr);
  EXPECT_FALSE(isCarried(can));
}

TEST(Tags, AreTheSceneDataSpellings) {
  // Pins the literal text: a changed spelling fails here even if all code using the constant still
  // agrees with itself.
  EXPECT_EQ(tags::kPlayer, "Player");
  EXPECT_EQ(tags::kSWD, "SWD");
}

}  // namespace
}  // namespace glowplug
