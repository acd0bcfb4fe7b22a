// The taxi's dome light on four real doors, in a scene written here as scene data with no
// powertrain at all (the light needs no ignition): lit while a door is open or its switch is on.
#include <gtest/gtest.h>

#include <string>

#include "car/car_door.h"
#include "car/marcedes_interior_light.h"
#include "core/lamp_glow.h"
#include "engine/light.h"
#include "engine/material.h"
#include "tests/car/panel_scene.h"

namespace glowplug {
namespace {

using test::turnedTo;

// The lamp and its lens start lit, so the first frame shows the light putting them out.
constexpr const char* kCabin = R"({
  "assets": {
    "materials": [{"name": "DomeLens", "emission": true}],
    "clips": [{"name": "DomeOn", "length": 0.1}, {"name": "DomeOff", "length": 0.1},
              {"name": "DoorOpen", "length": 0.4}]},
  "objects": [
    {"name": "Doors", "children": [
      {"name": "FL", "components": [{"type": "CarDoor", "enabled": false,
                                     "DoorVector": [0, -70, 0]}]},
      {"name": "FR", "components": [{"type": "CarDoor", "enabled": false,
                                     "DoorVector": [0, 70, 0]}]},
      {"name": "RL", "components": [{"type": "CarDoor", "enabled": false,
                                     "DoorVector": [0, -70, 0]}]},
      {"name": "RR", "components": [{"type": "CarDoor", "enabled": false,
                                     "DoorVector": [0, 70, 0]}]}]},
    {"name": "Dome", "components": [
       {"type": "MarcedesInteriorLight", "DoorFL": "Doors/FL", "DoorFR": "Doors/FR",
        "DoorRL": "Doors/RL", "DoorRR": "Doors/RR", "SwitchVector": [0, 0, 20],
        "interiorLight": "Dome/Lamp", "lightMaterial": "DomeLens", "On": "DomeOn",
        "Off": "DomeOff", "DashboardSource": "Dome"},
       {"type": "AudioSource", "playOnAwake": false}],
     "children": [{"name": "Lamp", "components": [{"type": "Light"}]}]}
  ]
})";

// The scene's constructor has already run one frame when a test body starts, so the light has
// acted once on the lamp and lens that the scene data leaves lit. The members below are built in
// declaration order and look things up in the scene, so the scene has to stay first.
class InteriorLightTest : public ::testing::Test {
 protected:
  // The unwired doors' missing knobs and sources are said at creation and are no concern here.
  test::PanelScene scene{kCabin};
  MarcedesInteriorLight& dome = scene.component<MarcedesInteriorLight>("Dome");
  Light& lamp = scene.component<Light>("Dome/Lamp");
  Material& lens = *dynamic_cast<Material*>(scene.engine.scene()->findAsset("DomeLens"));

  // Looks the door up by path on each call; a name that is not in the scene throws instead of
  // returning null.
  CarDoor& door(const std::string& name) { return scene.component<CarDoor>("Doors/" + name); }
  bool lampLit() const { return lamp.enabled(); }
  // The lens is a shared material rather than an object, so its glow is read from the emission
  // keyword, separately from the lamp's enabled flag.
  bool lensLit() const { return lens.isKeywordEnabled(kEmissionKeyword); }
};

// No frame is run here because the fixture's first one is enough to put out both lamp and lens.
TEST_F(InteriorLightTest, StartsDarkWithEveryDoorShutAndTheSwitchOff) {
  EXPECT_FALSE(dome.LightOn);
  EXPECT_FALSE(lampLit());
  EXPECT_FALSE(lensLit());
}

// One row of the truth table. The field lit holds for as long as the door is open; after the close
// the expected value is simply switchOn, so it needs no column.
struct DomeRow {
  const char* name;
  const char* openDoor;  // the one door opened, or nullptr
  bool switchOn;
  bool lit;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class InteriorLightTruthTable : public InteriorLightTest,
                                public ::testing::WithParamInterface<DomeRow> {};

TEST_P(InteriorLightTruthTable, LitWhileADoorIsOpenOrTheSwitchIsOn) {
  const DomeRow& row = GetParam();
  // OpenCloseDoor toggles: this call opens the door and the same call further down shuts it.
  if (row.openDoor) door(row.openDoor).OpenCloseDoor();
  if (row.switchOn) dome.TurnOn();
  scene.frames(1);
  EXPECT_EQ(lampLit(), row.lit);
  EXPECT_EQ(lensLit(), row.lit);
  // Sixty frames at 50 a second are 1.2 s. The light must depend on the door being open, not on
  // its moving.
  scene.frames(60);  // the door has come to rest open
  EXPECT_EQ(lampLit(), row.lit);
  EXPECT_EQ(lensLit(), row.lit);

  // The close starts and the door no longer counts as open.
  if (row.openDoor) door(row.openDoor).OpenCloseDoor();
  scene.frames(1);
  // With the door closing only the switch counts: FrontLeftOpenSwitchOn stays lit,
  // FrontLeftOpenSwitchOff goes dark. Rows without a door just repeat their earlier result.
  EXPECT_EQ(lampLit(), row.switchOn);
  EXPECT_EQ(lensLit(), row.switchOn);
}

// Five door choices, none included, times two switch states give ten rows. The row names become
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Dome, InteriorLightTruthTable,
                         ::testing::Values(DomeRow{"AllShutSwitchOff", nullptr, false, false},
                                           DomeRow{"AllShutSwitchOn", nullptr, true, true},
                                           DomeRow{"FrontLeftOpenSwitchOff", "FL", false, true},
                                           DomeRow{"FrontRightOpenSwitchOff", "FR", false, true},
                                           DomeRow{"RearLeftOpenSwitchOff", "RL", false, true},
                                           DomeRow{"RearRightOpenSwitchOff", "RR", false, true},
                                           DomeRow{"FrontLeftOpenSwitchOn", "FL", true, true},
                                           DomeRow{"FrontRightOpenSwitchOn", "FR", true, true},
                                           DomeRow{"RearLeftOpenSwitchOn", "RL", true, true},
                                           DomeRow{"RearRightOpenSwitchOn", "RR", true, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InteriorLightTest, TheSwitchClicksAndTurnsItsOwnObject) {
  SceneObject& switchObject = scene.at("Dome");
  // Restarts the frame count and clears the recorded sounds, so the first click is stamped 0 and
  // the one after three frames 3.
  scene.mark();
  dome.TurnOn();
  EXPECT_TRUE(dome.LightOn);
  // Checked before any frame runs: the flag and the rotation change inside the call itself.
  EXPECT_TRUE(turnedTo(switchObject, {0, 0, 20}));
  scene.frames(3);
  // TurnOn is a toggle too, so the second call switches off and turns the object back to zero.
  dome.TurnOn();
  EXPECT_FALSE(dome.LightOn);
  EXPECT_TRUE(turnedTo(switchObject, {0, 0, 0}));
  scene.frames(1);
  EXPECT_FALSE(lampLit());
  EXPECT_EQ(scene.sounds(), "DomeOn@0 DomeOff@3");
}

TEST(InteriorLightUnwired, SaysWhatIsMissingAndStillSwitches) {
  test::PanelScene scene(R"({"objects": [
    {"name": "Dome", "components": [{"type": "MarcedesInteriorLight"}]}]})");
  // Compared as a whole vector, so the order and number of the messages matter as well as their
  // text.
  const std::vector<std::string> expected = {
      "Dome#MarcedesInteriorLight: DoorFL is not set; that door does not light the dome light",
      "Dome#MarcedesInteriorLight: DoorFR is not set; that door does not light the dome light",
      "Dome#MarcedesInteriorLight: DoorRL is not set; that door does not light the dome light",
      "Dome#MarcedesInteriorLight: DoorRR is not set; that door does not light the dome light",
      "Dome#MarcedesInteriorLight: interiorLight is not set; that part of the dome light stays "
      "dark",
      "Dome#MarcedesInteriorLight: lightMaterial is not set; that part of the dome light stays "
      "dark",
      "Dome#MarcedesInteriorLight: DashboardSource is not set; the switch is silent"};
  EXPECT_EQ(scene.engine.logLines(), expected);
  auto& dome = scene.component<MarcedesInteriorLight>("Dome");
  dome.TurnOn();
  scene.frames(2);
  EXPECT_TRUE(dome.LightOn);
  // An unchanged count shows that neither switching nor the later frames log anything further
  // about the missing parts.
  EXPECT_EQ(scene.engine.logLines().size(), expected.size());
}

}  // namespace
}  // namespace glowplug
