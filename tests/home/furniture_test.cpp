// The flat's moving furniture: scenes/pieces/flat_furniture.json placed in the flat through the
// scene loader, on the real engine and physics at 50 frames per second (one 0.02 s physics step
// a frame), operated through the interaction targets its scene data wires.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "home/advenced_curtain.h"
#include "home/advenced_door.h"
#include "home/piano.h"
#include "home/simple_fridge.h"
#include "home/single_door.h"
#include "player/interactable.h"
#include "player/player_movement.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

// A small fridge with its own lamp, the player's walker, the on-screen buttons and a stand-in
// player body beside the flat, as scene data.
const char* kExtras = R"([
  {"name": "Cooler", "position": [20, 0, 0], "components": [
     {"type": "SimpleFridge", "enabled": false, "OpenDelay": 0.1, "CloseDelay": 0.6,
      "doorRot": [0, 100, 0], "_BoxColl": "Cooler", "FridgeLight": "Cooler/Lamp",
      "MainSource": "Cooler", "Open": "FurnitureDoorOpen", "Close": "FurnitureDoorClose"},
     {"type": "BoxCollider", "size": [0.6, 1.8, 0.05]},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "Interactable", "onInteract": ["Cooler#SimpleFridge.Open_Close"]}],
   "children": [{"name": "Lamp", "components": [{"type": "Light", "enabled": false}]}]},
  {"name": "Walker", "components": [{"type": "PlayerMovement"}]},
  {"name": "JumpButton"},
  {"name": "SitButton"},
  {"name": "PlayerBody", "tag": "Player", "position": [30, 1, 0],
   "components": [{"type": "BoxCollider", "size": [0.5, 1.6, 0.5]},
                  {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "CatBody", "tag": "Untagged", "position": [40, 1, 0],
   "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
                  {"type": "Rigidbody", "isKinematic": true}]}
])";

// Builds the furnished flat and drives it for the tests below. The event handler captures this, so
// an instance has to stay where it was constructed.
struct FurnishedFlat {
  Engine engine{test::gameRegistry(), nullptr};
  // Not owned here: the engine takes the scene in the constructor, so this pointer is good only as
  // long as the engine keeps that scene.
  Scene* scene = nullptr;
  std::vector<std::string> sounds;  // "Clip@frame" for every one-shot

  // Keys in set have the form "Object#Component.field", as in "Piano#Piano.clips", and replace or
  // add values in the furniture piece's scene data before it loads.
  explicit FurnishedFlat(const std::map<std::string, nlohmann::json>& set = {}) {
    engine.targetFrameRate = 50;
    std::map<std::string, nlohmann::json> wiring = {{"Chair#Chair.playerMovement", "Walker"},
                                                    {"Chair#Chair.JumpButton", "JumpButton"},
                                                    {"Chair#Chair.SitButton", "SitButton"}};
    // Applied after the chair's defaults, so a test that passes one of those keys wins over the
    // default.
    for (const auto& [key, value] : set) wiring[key] = value;
    nlohmann::json text = {
        {"layers", {{"Interactable", 6}}},
        {"objects",
         {{{"piece", "pieces/flat.json"}},
          {{"piece", "pieces/flat_furniture.json"}, {"set", nlohmann::json(wiring)}}}}};
    // The extras become root objects of the scene, beside the two pieces and not inside them. That
    // is why the chair's wiring can name "Walker" without a prefix.
    for (const auto& object : nlohmann::json::parse(kExtras)) text["objects"].push_back(object);
    auto loaded = loadSceneFromText(engine, text.dump(), "furniture_test.json",
                                    std::string(GLOWPLUG_SOURCE_DIR) + "/scenes");
    // Must be read before the move below empties loaded.
    scene = loaded.get();
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot")
        sounds.push_back(e.data.value("clip", "") + "@" + std::to_string(engine.time().frameCount));
    });
    engine.setScene(std::move(loaded));
    // One frame runs before a test gets control, so a press made straight after construction falls
    // in frame 1. The expected strings count from there. Sounds made while the scene starts are
    // then dropped.
    engine.frame();
    sounds.clear();
  }

  // The plain path is tried first and finds the extras, such as "Cooler/Lamp". The second try adds
  // the furniture piece's root, so "Piano/Keys" is found as "FlatFurniture/Piano/Keys".
  SceneObject& at(const std::string& path) const {
    SceneObject* object = scene->find(path);
    if (!object) object = scene->find("FlatFurniture/" + path);
    if (!object) ADD_FAILURE() << "no object " << path;
    return *object;
  }
  // Fires the target's wired event directly, with no ray or player involved. The effect is
  // immediate, so a test can check state before running a frame. ASSERT_NE returns from this
  // function only, not from the calling test.
  void press(const std::string& path) {
    Interactable* target = at(path).component<Interactable>();
    ASSERT_NE(target, nullptr) << path;
    target->onInteract.invoke();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  int frame() const { return static_cast<int>(engine.time().frameCount); }
  // Empties the list as it reads it, so each check covers just the sounds since the previous call.
  std::string takeSounds() {
    std::string out;
    for (const auto& s : sounds) out += (out.empty() ? "" : " ") + s;
    sounds.clear();
    return out;
  }
};

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// Local values keep a child's motion apart from its parent's: the bathroom door's handle is
// measured against the door, although the door itself swings by 90 degrees.
Pose poseOf(const SceneObject& o) {
  return {o.localPosition(), o.localRotation(), o.localScale()};
}

// Distance between two vectors, used for scales as well as positions.
float gap(Vec3 a, Vec3 b) {
  return (a - b).length();
}

// Each mover: the object pressed, the object that moves, its pose once open, and the sounds of
// an open-close pair pressed at frames 1 and 61 (game time is a sum of 0.02 s steps, so a delay
// that ends on a frame's time may run in the frame after; a delay of 0 in the frame after the
// press).
struct MoverCase {
  const char* name;
  // The pressed object can differ from the moving one: pressing BathroomDoor also turns
  // BathroomDoor/Handle.
  const char* pressed;
  const char* moving;
  // An offset from the shut position, in the parent's axes, while openScale below is the final
  // scale itself.
  Vec3 openPosition;
  // Multiplied on the right of the shut rotation, so it turns about the object's own axes.
  Quat openRotation;
  Vec3 openScale;
  // Cooler shows how the frames come about. Its OpenDelay of 0.1 s is 5 frames, so a press at
  // frame 1 is due at 6 and sounds at 7. Its CloseDelay of 0.6 s is 30 frames, so a press at 61 is
  // due at 91 and sounds at 92.
  const char* openSounds;
  const char* closeSounds;
};

class FurnitureMover : public ::testing::TestWithParam<MoverCase> {};

// The opening press is at frame 1. 50 frames of motion and 10 idle ones put the closing press at
// frame 61, which the expected closing sounds depend on. Changing a frame count here shifts those
// strings.
TEST_P(FurnitureMover, OpensForOneSecondIgnoresPressesMeanwhileAndClosesBack) {
  const MoverCase& c = GetParam();
  FurnishedFlat flat;
  SceneObject& moving = flat.at(c.moving);
  const Pose shut = poseOf(moving);
  const float step = 0.02f;  // tolerance: one physics step's motion of any vector here

  flat.press(c.pressed);
  const int pressedAt = flat.frame();
  flat.frames(10);
  flat.press(c.pressed);  // ignored: still moving
  flat.frames(39);
  // 49 frames are 0.98 s, one frame short of the stop, so the next single frame is the one that
  // ends the motion.
  EXPECT_EQ(flat.frame() - pressedAt, 49);
  flat.frames(1);  // the stop call at one second
  const Pose open = poseOf(moving);
  // The factors in these three checks are speeds per second, taken from the fastest case of each
  // kind: 0.3 for the drawer, 100 degrees for Cooler, 0.5 for the curtain. Over one 0.02 s step
  // they allow about 0.006, 2 degrees and 0.01.
  EXPECT_LT(gap(open.position, shut.position + c.openPosition), 0.3f * step + 1e-4f);
  EXPECT_LT(Quat::angle(shut.rotation * c.openRotation, open.rotation), 100 * step);
  EXPECT_LT(gap(open.scale, c.openScale), 0.5f * step + 1e-4f);
  EXPECT_EQ(flat.takeSounds(), c.openSounds);
  // The open pose is compared with itself ten frames later, so motion that continued after the
  // stop would show even if it stayed within the one-step tolerance above.
  flat.frames(10);
  EXPECT_LT(gap(poseOf(moving).position, open.position), 1e-5f) << "idle: nothing moves";
  EXPECT_LT(Quat::angle(poseOf(moving).rotation, open.rotation), 1e-3f);

  flat.press(c.pressed);
  flat.frames(50);
  const Pose back = poseOf(moving);
  // Much tighter than on opening, because closing has to undo exactly as many steps as opening
  // made. For Cooler one step too many or too few would leave 2 degrees, far over the 0.05
  // allowed.
  EXPECT_LT(gap(back.position, shut.position), 1e-3f);
  EXPECT_LT(Quat::angle(back.rotation, shut.rotation), 0.05f);
  EXPECT_LT(gap(back.scale, shut.scale), 1e-3f);
  EXPECT_EQ(flat.takeSounds(), c.closeSounds);
}

const Quat kNoTurn = Quat::euler(0, 0, 0);
const Vec3 kUnscaled{1, 1, 1};

// The bathroom door appears twice with the same press and sounds, once for the leaf and once for
// its handle. The last argument turns each case's name into the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flat, FurnitureMover,
                         ::testing::Values(MoverCase{"FrontDoor",
                                                     "FrontDoor",
                                                     "FrontDoor",
                                                     {},
                                                     Quat::euler(0, -90, 0),
                                                     kUnscaled,
                                                     "FurnitureDoorOpen@7",
                                                     "FurnitureDoorClose@102"},
                                           MoverCase{"BathroomDoor",
                                                     "BathroomDoor",
                                                     "BathroomDoor",
                                                     {},
                                                     Quat::euler(0, 90, 0),
                                                     kUnscaled,
                                                     "FurnitureDoorOpen@1",
                                                     "FurnitureDoorClose@102"},
                                           MoverCase{"BathroomDoorHandle",
                                                     "BathroomDoor",
                                                     "BathroomDoor/Handle",
                                                     {},
                                                     Quat::euler(0, 0, -30),
                                                     kUnscaled,
                                                     "FurnitureDoorOpen@1",
                                                     "FurnitureDoorClose@102"},
                                           MoverCase{"Drawer",
                                                     "ChestOfDrawers/Drawer2",
                                                     "ChestOfDrawers/Drawer2",
                                                     {0, 0, 0.3f},
                                                     kNoTurn,
                                                     kUnscaled,
                                                     "FurnitureDrawerOpen@2",
                                                     "FurnitureDrawerClose@96"},
                                           MoverCase{"Curtain",
                                                     "Curtain",
                                                     "Curtain",
                                                     {},
                                                     kNoTurn,
                                                     {0.5f, 1, 1},
                                                     "FurnitureCurtainOpen@1",
                                                     "FurnitureCurtainClose@61"},
                                           MoverCase{"SimpleFridge",
                                                     "Cooler",
                                                     "Cooler",
                                                     {},
                                                     Quat::euler(0, 100, 0),
                                                     kUnscaled,
                                                     "FurnitureDoorOpen@7",
                                                     "FurnitureDoorClose@92"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Both door kinds: locked, a press rattles (at most once a second) and nothing moves; after
// DoorLock the same press opens the door.
struct LockCase {
  // Path of the object that holds the door component. For the bathroom door this is the handle,
  // while the leaf that turns is its parent.
  const char* name;
  // Scene data key that makes the door start locked.
  const char* lockKey;
  const char* pressed;
  const char* leaf;
};

class FurnitureLockedDoor : public ::testing::TestWithParam<LockCase> {};

// Presses fall at frames 1, 21 and 51. The second is 0.4 s after the first and stays silent, the
// third is a full second after it and rattles again. The press after unlocking comes at frame 101,
// once the second rattle's lockout has also passed.
TEST_P(FurnitureLockedDoor, RattlesOncePerSecondUntilUnlockedThenOpens) {
  const LockCase& c = GetParam();
  FurnishedFlat flat({{c.lockKey, true}});
  SceneObject& leaf = flat.at(c.leaf);
  const Quat shut = leaf.localRotation();
  Collider* collider = leaf.component<Collider>();

  flat.press(c.pressed);
  // Read before any frame runs. The same check after unlocking finds the collider off, so the two
  // together show that the lock decides whether a press starts the motion.
  EXPECT_TRUE(collider->enabled()) << "a locked door keeps its collider";
  flat.frames(20);
  flat.press(c.pressed);  // inside the lockout: silent
  flat.frames(30);
  flat.press(c.pressed);
  flat.frames(50);
  EXPECT_EQ(flat.takeSounds(), "FurnitureDoorLocked@1 FurnitureDoorLocked@51");
  EXPECT_LT(Quat::angle(leaf.localRotation(), shut), 1e-4f);

  SceneObject& owner = flat.at(c.name);
  // One test body serves both door kinds: the lookup gives null when the owner has no SingleDoor,
  // and the other branch then takes its AdvencedDoor.
  if (auto* door = owner.component<SingleDoor>()) {
    // Called on a locked door, DoorLock leaves isLock false, so it is the unlocking call here.
    door->DoorLock();
    EXPECT_FALSE(door->isLock);
  } else {
    owner.component<AdvencedDoor>()->DoorLock();
    EXPECT_FALSE(owner.component<AdvencedDoor>()->isLock);
  }
  flat.press(c.pressed);
  EXPECT_FALSE(collider->enabled()) << "off while the door moves";
  flat.frames(50);
  EXPECT_TRUE(collider->enabled());
  // The leaf turns 90 degrees in 50 steps of 1.8, so 85 leaves room for a step more or less and
  // still proves a full opening.
  EXPECT_GT(Quat::angle(leaf.localRotation(), shut), 85.0f);
  // Only the absence of a rattle is checked, since the two doors play their opening sound at
  // different frames. The mover cases cover those.
  EXPECT_EQ(flat.takeSounds().find("Locked"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Flat, FurnitureLockedDoor,
                         ::testing::Values(LockCase{"FrontDoor", "FrontDoor#SingleDoor.isLock",
                                                    "FrontDoor", "FrontDoor"},
                                           LockCase{"BathroomDoor/Handle",
                                                    "BathroomDoor/Handle#AdvencedDoor.isLock",
                                                    "BathroomDoor", "BathroomDoor"}),
                         [](const auto& testInfo) {
                           // Test names may not contain a slash, so "BathroomDoor/Handle" is cut
                           // to "BathroomDoor". "FrontDoor" has none, find returns npos and substr
                           // keeps the whole name.
                           std::string name = testInfo.param.name;
                           return name.substr(0, name.find('/'));
                         });

// The lamp is read right after the press, with no frame between, which is what lighting at once
// means here.
TEST(FurnitureSimpleFridge, LampLightsAtOnceAndGoesOutWithTheClosingSound) {
  FurnishedFlat flat;
  Light* lamp = flat.at("Cooler/Lamp").component<Light>();
  flat.press("Cooler");
  EXPECT_TRUE(lamp->enabled());
  flat.frames(50);
  flat.press("Cooler");
  // 29 frames are 0.58 s, just before the 0.6 s delay ends. The two further frames reach 31,
  // because a delay due at frame 30 may run one frame later.
  flat.frames(29);
  EXPECT_TRUE(lamp->enabled()) << "lit until the closing sound at 0.6 s";
  flat.frames(2);
  EXPECT_FALSE(lamp->enabled());
}

TEST(FurniturePiano, PlaysTheDrawnTuneAndIgnoresTouchesForFiveSeconds) {
  FurnishedFlat flat;
  Piano* piano = flat.at("Piano").component<Piano>();
  // A queued number is what the next draw returns, and it serves as a zero-based index: 2 picks
  // PianoTune3, and 0 further down picks PianoTune1.
  flat.engine.random().queue(2);
  flat.press("Piano/Keys");
  EXPECT_EQ(flat.at("Piano").component<AudioSource>()->clip->name(), "PianoTune3");
  flat.frames(200);
  flat.press("Piano/Keys");  // 4 s later: ignored
  // Together with the 200 frames before, this makes 250, or exactly five seconds. isProtected is
  // true when the piano accepts a touch, and the next press lands at frame 251.
  flat.frames(50);
  EXPECT_TRUE(piano->isProtected);
  flat.engine.random().queue(0);
  flat.press("Piano/Keys");
  EXPECT_EQ(flat.takeSounds(), "PianoTune3@1 PianoTune1@251");
}

TEST(FurniturePiano, EveryTuneComesWithAboutEqualChance) {
  FurnishedFlat flat;
  Piano* piano = flat.at("Piano").component<Piano>();
  AudioSource* source = flat.at("Piano").component<AudioSource>();
  std::map<std::string, int> counts;
  // Calling the component directly, with isStop after each draw, needs no frames, so 3000 draws do
  // not cost five seconds of game time each.
  for (int i = 0; i < 3000; ++i) {
    piano->isPlaying();
    ++counts[source->clip->name()];
    piano->isStop();
  }
  // The loop below sees only tunes that were drawn, so a tune that never came up has to be caught
  // here.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [tune, count] : counts) {
    // An even share is 1000 of 3000, with a standard deviation of about 26. The margin of 150 is
    // nearly six times that, so chance alone hardly ever fails the test.
    EXPECT_GT(count, 850) << tune;
    EXPECT_LT(count, 1150) << tune;
  }
}

TEST(FurniturePiano, WithoutTunesATouchIsSilentAndSafe) {
  FurnishedFlat flat({{"Piano#Piano.clips", nlohmann::json::array()}});
  flat.press("Piano/Keys");
  flat.frames(5);
  EXPECT_EQ(flat.takeSounds(), "");
  // Five frames are 0.1 s, well inside the five seconds, so false shows that a touch without a
  // tune still starts the lockout.
  EXPECT_FALSE(flat.at("Piano").component<Piano>()->isProtected);
}

// Bodies teleported into and out of the chair's volume; the log records sit and the buttons'
// state after each move.
TEST(FurnitureChair, ThePlayerSitsInsideAndTheButtonsReturnOnLeaving) {
  // The walker and the body are separate objects: the chair acts on the walker through its wired
  // reference, while PlayerBody and CatBody enter its volume and differ in their tag.
  FurnishedFlat flat;
  PlayerMovement* walker = flat.at("Walker").component<PlayerMovement>();
  SceneObject& player = flat.at("PlayerBody");
  SceneObject& cat = flat.at("CatBody");
  const Vec3 chair = flat.at("Chair").position();
  std::string log;
  auto note = [&](const char* what) {
    // Three frames give physics the steps it needs to notice that a body has entered or left
    // before the state is read.
    flat.frames(3);
    log += std::string(log.empty() ? "" : " ") + what + ":" + (walker->sit ? "sit" : "stand") +
           (flat.at("JumpButton").activeSelf() ? "+jump" : "") +
           (flat.at("SitButton").activeSelf() ? "+sitbtn" : "");
  };
  // The bodies are root objects, so setting a local position from the chair's world position puts
  // them right at the chair. The cat goes first, to show that an untagged body changes nothing.
  cat.setLocalPosition(chair + Vec3{0, 0.5f, 0});
  note("cat-in");
  player.setLocalPosition(chair + Vec3{0, 0.8f, 0});
  note("player-in");
  // Cleared by hand before the body leaves, so "player-out" checks that leaving brings the buttons
  // back and does not seat the player again.
  walker->sit = false;  // stood up with the walker's own control
  player.setLocalPosition({30, 1, 0});
  note("player-out");
  cat.setLocalPosition({40, 1, 0});
  note("cat-out");
  // Only "player-in" lacks both buttons. The cat is still in the chair at "player-out", so its
  // presence does not hold them back.
  EXPECT_EQ(log,
            "cat-in:stand+jump+sitbtn player-in:sit player-out:stand+jump+sitbtn "
            "cat-out:stand+jump+sitbtn");
}

}  // namespace
}  // namespace glowplug
