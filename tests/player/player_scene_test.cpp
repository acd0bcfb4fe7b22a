// The player rig as scene data writes it: the registered names, the references and the wiring
// of the interaction buttons, loaded by the real scene loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera.h"
#include "engine/scene_loader.h"
#include "engine/ui_button.h"
#include "player/fixed_touch_field.h"
#include "player/interactor.h"
#include "player/mouse.h"
#include "player/player_movement.h"
#include "player/player_types.h"
#include "player/zoom.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

// References are written as object paths and resolved by the loader. The numbers put the lamp in
// reach: the camera stands at 0.95 + 0.55 = 1.5 m, level with the lamp's centre, and the lamp's
// near face is at 1 - 0.2 / 2 = 0.9 m, inside the 1.3 m ray. The floor's top is at y = 0 and
// GroundCheck starts at 0.95 - 0.9 = 0.05, within groundDistance of it.
constexpr const char* kScene = R"({
  "layers": {"Interactable": 6, "Player": 8},
  "objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "LookArea", "components": [
      {"type": "TouchArea", "rect": [0, 0, 960, 1080]},
      {"type": "FixedTouchField"}]},
    {"name": "Lamp", "layer": "Interactable", "position": [0, 1.5, 1],
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.2]},
                    {"type": "Interactable", "onInteract": ["Counter#Probe.Ping"]}]},
    {"name": "Counter", "components": [{"type": "Probe", "label": "lamp"}]},
    {"name": "Icons", "children": [{"name": "Hand"}, {"name": "Vol"}, {"name": "Take"},
                                   {"name": "Installer"}, {"name": "Uninstall"}]},
    {"name": "InteractButton", "components": [
      {"type": "Button", "onClick": ["Player/Camera#Interactor.OnInteract"]}]},
    {"name": "Player", "layer": "Player", "position": [0, 0.95, 0], "components": [
      {"type": "CharacterController", "height": 1.8, "radius": 0.3},
      {"type": "PlayerMovement", "jumpHeight": 1, "gravity": -9.81, "groundDistance": 0.2,
       "speed": 3, "controller": "Player", "groundCheck": "Player/GroundCheck",
       "groundMask": [0]}],
     "children": [
      {"name": "GroundCheck", "position": [0, -0.9, 0]},
      {"name": "Camera", "position": [0, 0.55, 0], "components": [
        {"type": "Camera"},
        {"type": "Mouse", "playerBody": "Player", "FixedTouchField": "LookArea"},
        {"type": "Zoom", "cameraPlayer": "Player/Camera"},
        {"type": "Interactor", "interactableLayer": ["Interactable"], "Icon1": "Icons/Hand",
         "Vol": "Icons/Vol", "Take": "Icons/Take", "InstallerPrnt": "Icons/Installer",
         "UninstallObj": "Icons/Uninstall"}]}]}
  ]})";

TEST(PlayerScene, LoadsFromSceneDataAndTheInteractButtonReachesTheLamp) {
  test::TestWorld world;
  registerPlayerTypes(world.registry);
  auto scene = loadSceneFromText(world.engine, kScene, "player.json",
                                 std::filesystem::temp_directory_path());
  // Taken before the move below empties the pointer; the Scene itself stays where it is, so s
  // remains usable while the engine keeps that scene.
  Scene& s = *scene;
  world.engine.setScene(std::move(scene));
  auto* mouse = s.find("Player/Camera")->component<Mouse>();
  ASSERT_NE(mouse, nullptr);
  // The scene names only the object LookArea; the loader has to pick the component of the field's
  // type from it.
  EXPECT_EQ(mouse->touchField, s.find("LookArea")->component<FixedTouchField>());
  EXPECT_EQ(mouse->playerBody, s.find("Player"));
  auto* interactor = s.find("Player/Camera")->component<Interactor>();
  // The layer name goes through the scene's own layers table: Interactable is 6, so the mask is
  // bit 6 alone.
  EXPECT_EQ(interactor->interactableLayer.bits, 1u << 6);
  // The scene does not set distance, so this is the component's own default.
  EXPECT_FLOAT_EQ(interactor->distance, 1.3f);

  // Grounding and the ray's hit are worked out while frames run, so they can be checked only after
  // some have passed.
  world.frames(3);
  EXPECT_TRUE(s.find("Player")->component<PlayerMovement>()->isGrounded);
  EXPECT_TRUE(interactor->OnIn);
  EXPECT_TRUE(s.find("Icons/Hand")->activeSelf());
  EXPECT_FALSE(s.find("Icons/Vol")->activeSelf());
  // One click runs the whole chain of names: the button's onClick calls OnInteract, which runs the
  // lamp's onInteract, which pings the Counter probe once.
  s.find("InteractButton")->component<Button>()->Click();
  EXPECT_EQ(s.find("Counter")->component<test::Probe>()->counter, 1);
  // The runner prints the borrowed list as the lamp's own wiring.
  EXPECT_EQ(interactor->type().field("onInteract")->get(*interactor),
            nlohmann::json::array({"Counter#Probe.Ping"}));

  // A finger on the left half of the screen lands on the look area and turns the player.
  world.engine.pointerDown(0, {500, 500}, nullptr);
  // One pixel to the right is enough for a positive yaw. The finger is never lifted, so Pressed
  // still holds after the frame.
  world.engine.pointerMove(0, {501, 500});
  world.frames(1);
  EXPECT_TRUE(s.find("LookArea")->component<FixedTouchField>()->Pressed);
  EXPECT_GT(s.find("Player")->localEulerAngles().y, 0);
}

TEST(PlayerScene, DataModelFieldsAreOnlyReadableWhereTheSceneMustNotSetThem) {
  test::TestWorld world;
  registerPlayerTypes(world.registry);
  // 5 is a valid number for a distance, so what gets refused is the field itself and not its
  // value.
  const char* scene = R"({"objects": [{"name": "Camera", "components": [
      {"type": "Interactor", "distance": 5}]}]})";
  try {
    loadSceneFromText(world.engine, scene, "bad.json", std::filesystem::temp_directory_path());
    // Without this, a load that throws nothing would let the test pass.
    ADD_FAILURE() << "a hidden field was accepted from scene data";
  } catch (const LoadError& e) {
    // Stops here unless there is exactly one problem, which also keeps the index below in range.
    ASSERT_EQ(e.problems().size(), 1u);
    EXPECT_NE(e.problems()[0].find("distance"), std::string::npos) << e.problems()[0];
  }
}

}  // namespace
}  // namespace glowplug
