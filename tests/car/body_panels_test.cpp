// The taxi's doors, boot lid, bonnet, fuel flap, screw caps and rear window cranks, each on a
// small object of a scene written here as scene data, run on the real engine at 50 frames a
// second and worked through their operations as the interaction lists call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/car_door.h"
#include "car/fuel_hatch.h"
#include "car/hood_lid.h"
#include "car/screw_cap.h"
#include "car/trunk_lid.h"
#include "car/window_lifter.h"
#include "engine/renderer.h"
#include "tests/car/panel_scene.h"

namespace glowplug {
namespace {

using test::movedTo;
using test::turnedTo;

// The door swings 70 degrees about y in its second; its thud comes 0.5 s into a close. The boot
// lid swings 80 degrees about x, the bonnet pops up 5 degrees about x and opens 60 more, each of
// its own delay. Every swinging part starts disabled, as the car's scene data has them.
constexpr const char* kPanels = R"({
  "assets": {"clips": [
    {"name": "DoorOpen", "length": 0.4}, {"name": "DoorClose", "length": 0.4},
    {"name": "DoorLock", "length": 0.1}, {"name": "LidOpen", "length": 0.4},
    {"name": "LidClose", "length": 0.4}, {"name": "LidLock", "length": 0.1},
    {"name": "HoodLock", "length": 0.1}, {"name": "HoodOpen", "length": 0.4},
    {"name": "HoodClose", "length": 0.4}, {"name": "FlapOpen", "length": 0.2},
    {"name": "FlapClose", "length": 0.2}, {"name": "Screw", "length": 0.1}]},
  "objects": [
    {"name": "Door", "components": [
       {"type": "CarDoor", "enabled": false, "OutDelayTime": 0.5, "DoorVector": [0, 70, 0],
        "LockHandleVector": [0, 0.02, 0], "LockHandle": "Door/Knob", "doorAudioSource": "Door",
        "DoorOpen": "DoorOpen", "DoorClose": "DoorClose", "DoorLock": "DoorLock"},
       {"type": "AudioSource", "playOnAwake": false}],
     "children": [{"name": "Knob", "position": [0.1, 0.5, 0]}]},
    {"name": "Boot", "components": [
       {"type": "TrunkLid", "enabled": false, "isLocked": true, "OutDelayTime": 0.7,
        "TrunkLidVector": [-80, 0, 0], "trunkLidAudioSource": "Boot", "LidOpen": "LidOpen",
        "LidClose": "LidClose", "LidLock": "LidLock"},
       {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Bonnet", "components": [
       {"type": "HoodLid", "enabled": false, "DelayAudioTime": 0.9,
        "LockHandleVector": [0, 0, 30], "HalfOpenHoodVector": [-5, 0, 0],
        "HoodVector": [-60, 0, 0], "Lock": "Lever", "HoodLock": "HoodLock",
        "HoodOpen": "HoodOpen", "HoodClose": "HoodClose", "HoodSource": "Bonnet"},
       {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Lever"},
    {"name": "Flap", "components": [
       {"type": "FuelHatch", "FuelObject": "Filler", "VectorOfFuelHatchDoor": [0, -100, 0],
        "HatchSource": "Flap", "Open": "FlapOpen", "Close": "FlapClose"},
       {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Filler", "active": false},
    {"name": "Cap", "shape": {"kind": "cylinder", "size": [0.05, 0.02, 0.05]}, "components": [
       {"type": "ScrewCap", "VectorOfCap": [0, 36, 0], "FillingSource": "Neck",
        "CapMesh": "Cap", "ScrewSource": "Cap", "ScrewingClip": "Screw"},
       {"type": "Renderer"},
       {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Neck", "active": false},
    {"name": "Crank", "components": [
       {"type": "WindowLifter", "HandleRotate": [0, 0, 25], "Window": "Glass"}]},
    {"name": "Glass", "scale": [1, 1, 1]}
  ]
})";

class BodyPanelsTest : public ::testing::Test {
 protected:
  test::PanelScene scene{kPanels};
  SceneObject& door = scene.at("Door");
  SceneObject& knob = scene.at("Door/Knob");
  CarDoor& carDoor = scene.component<CarDoor>("Door");
};

TEST_F(BodyPanelsTest, TheSceneLoadsWithoutAWord) {
  EXPECT_TRUE(scene.engine.logLines().empty()) << scene.engine.logLines().front();
}

// ---- Doors -------------------------------------------------------------------------------------

enum class DoorStart { Closed, Open, LockedClosed, LockedOpen };

// One operation on a door in one state, and what the following second and a half shows: the
// door's state, whether it moved (and so is moving for the second), its angle, the knob and the
// sounds counted in frames from the press.
struct DoorRow {
  const char* name;
  DoorStart start;
  bool lockOp;  // DoorLocked rather than OpenCloseDoor
  bool open;    // OpenClose afterwards
  bool locked;  // isLocked afterwards
  bool moves;   // the press set Protected and enabled the door
  float angle;  // degrees about y once it has settled
  float knobY;  // knob height once it has settled
  const char* sounds;
};

class CarDoorStates : public BodyPanelsTest, public ::testing::WithParamInterface<DoorRow> {
 protected:
  void reach(DoorStart start) {
    if (start == DoorStart::Open || start == DoorStart::LockedOpen) {
      carDoor.OpenCloseDoor();
      scene.frames(50);
    }
    if (start == DoorStart::LockedClosed || start == DoorStart::LockedOpen) carDoor.DoorLocked();
    scene.frames(1);
    ASSERT_FALSE(carDoor.enabled());
    ASSERT_FALSE(carDoor.Protected);
    scene.mark();
  }
};

TEST_P(CarDoorStates, OneOperationFromEachState) {
  const DoorRow& row = GetParam();
  reach(row.start);
  if (row.lockOp)
    carDoor.DoorLocked();
  else
    carDoor.OpenCloseDoor();
  EXPECT_EQ(carDoor.OpenClose, row.open);
  EXPECT_EQ(carDoor.isLocked, row.locked);
  EXPECT_EQ(carDoor.Protected, row.moves);
  EXPECT_EQ(carDoor.enabled(), row.moves);
  scene.frames(75);
  EXPECT_FALSE(carDoor.enabled()) << "a swing lasts one second";
  EXPECT_FALSE(carDoor.Protected);
  EXPECT_TRUE(turnedTo(door, {0, row.angle, 0}));
  EXPECT_TRUE(movedTo(knob, {0.1f, row.knobY, 0}));
  EXPECT_EQ(scene.sounds(), row.sounds);
}

// The knob sits at 0.5 unlocked and 0.48 locked.
INSTANTIATE_TEST_SUITE_P(
    Door, CarDoorStates,
    ::testing::Values(
        DoorRow{"ClosedOpens", DoorStart::Closed, false, true, false, true, 70, 0.5f, "DoorOpen@0"},
        DoorRow{"OpenCloses", DoorStart::Open, false, false, false, true, 0, 0.5f, "DoorClose@25"},
        DoorRow{"LockedClosedStaysShut", DoorStart::LockedClosed, false, false, true, false, 0,
                0.48f, ""},
        DoorRow{"LockedOpenStillCloses", DoorStart::LockedOpen, false, false, true, true, 0, 0.48f,
                "DoorClose@25"},
        DoorRow{"ClosedLocks", DoorStart::Closed, true, false, true, false, 0, 0.48f, "DoorLock@0"},
        DoorRow{"LockedClosedUnlocks", DoorStart::LockedClosed, true, false, false, false, 0, 0.5f,
                "DoorLock@0"},
        DoorRow{"OpenLocksAndStaysOpen", DoorStart::Open, true, true, true, false, 70, 0.48f,
                "DoorLock@0"},
        DoorRow{"LockedOpenUnlocks", DoorStart::LockedOpen, true, true, false, false, 70, 0.5f,
                "DoorLock@0"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The door moves only in the physics steps of its second: 50 steps of 0.02 s make exactly the
// 70 degrees, and the stop comes with the fiftieth frame.
TEST_F(BodyPanelsTest, DoorSwingsForExactlyOneSecondOfStepsAndIgnoresPressesMeanwhile) {
  carDoor.OpenCloseDoor();
  scene.frames(25);
  EXPECT_TRUE(turnedTo(door, {0, 35, 0}));
  carDoor.OpenCloseDoor();  // ignored: still swinging open
  EXPECT_TRUE(carDoor.OpenClose);
  scene.frames(24);
  EXPECT_TRUE(carDoor.enabled());
  EXPECT_TRUE(carDoor.Protected);
  scene.frames(1);
  EXPECT_FALSE(carDoor.enabled());
  EXPECT_FALSE(carDoor.Protected);
  EXPECT_TRUE(turnedTo(door, {0, 70, 0}));
  scene.frames(20);
  EXPECT_TRUE(turnedTo(door, {0, 70, 0})) << "at rest nothing turns it";
  EXPECT_EQ(scene.sounds(), "DoorOpen@0");

  scene.mark();
  carDoor.OpenCloseDoor();
  scene.frames(10);
  carDoor.OpenCloseDoor();  // ignored: still swinging shut
  carDoor.DoorLocked();     // the lock works while the door moves
  scene.frames(40);
  EXPECT_FALSE(carDoor.OpenClose);
  EXPECT_TRUE(turnedTo(door, {0, 0, 0}));
  EXPECT_EQ(scene.sounds(), "DoorLock@10 DoorClose@25");
}

// ---- Boot lid ---------------------------------------------------------------------------------

// A step of a sequence: an operation, the frames run after it, and what then holds.
struct LidStep {
  const char* op;
  int frames;
  bool open;
  bool locked;
  float angleX;  // degrees about x
  const char* sounds;
};

TEST_F(BodyPanelsTest, BootLidLatchesWhenShutAndNeedsTheReleaseEachTime) {
  auto& lid = scene.component<TrunkLid>("Boot");
  SceneObject& boot = scene.at("Boot");
  const std::vector<LidStep> steps = {
      {"OpenCloseTrunkLid", 60, false, true, 0, ""},  // starts latched
      {"Locked", 5, false, false, 0, "LidLock@0"},
      {"OpenCloseTrunkLid", 60, true, false, -80, "LidOpen@0"},
      {"Locked", 5, true, false, -80, "LidLock@0"},  // unlatched already: only the click
      {"OpenCloseTrunkLid", 60, false, true, 0, "LidClose@35"},
      {"OpenCloseTrunkLid", 60, false, true, 0, ""},  // latched again
      {"Locked", 5, false, false, 0, "LidLock@0"},
      {"OpenCloseTrunkLid", 60, true, false, -80, "LidOpen@0"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const LidStep& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": " + s.op);
    scene.mark();
    if (std::string(s.op) == "Locked")
      lid.Locked();
    else
      lid.OpenCloseTrunkLid();
    scene.frames(s.frames);
    EXPECT_EQ(lid.OpenClose, s.open);
    EXPECT_EQ(lid.isLocked, s.locked);
    EXPECT_FALSE(lid.enabled());
    EXPECT_TRUE(turnedTo(boot, {s.angleX, 0, 0}));
    EXPECT_EQ(scene.sounds(), s.sounds);
  }
}

TEST_F(BodyPanelsTest, BootLidLatchesAtTheStartOfTheCloseAndIgnoresPressesWhileMoving) {
  auto& lid = scene.component<TrunkLid>("Boot");
  lid.Locked();
  lid.OpenCloseTrunkLid();
  scene.frames(20);
  lid.OpenCloseTrunkLid();  // ignored: moving
  scene.frames(30);
  EXPECT_TRUE(lid.OpenClose);
  lid.OpenCloseTrunkLid();
  EXPECT_TRUE(lid.isLocked) << "closing latches at once";
  EXPECT_TRUE(lid.enabled());
  scene.frames(50);
  EXPECT_TRUE(turnedTo(scene.at("Boot"), {0, 0, 0}));
}

// ---- Bonnet -----------------------------------------------------------------------------------

TEST_F(BodyPanelsTest, BonnetIsReleasedPopsUpOpensAndClosesBackWhereItStarted) {
  auto& hood = scene.component<HoodLid>("Bonnet");
  SceneObject& bonnet = scene.at("Bonnet");
  SceneObject& lever = scene.at("Lever");

  hood.OpenClose();  // latched: nothing
  scene.frames(60);
  EXPECT_FALSE(hood.isOpen);
  EXPECT_TRUE(hood.isLocked);
  EXPECT_TRUE(turnedTo(bonnet, {0, 0, 0}));
  EXPECT_EQ(scene.sounds(), "");

  scene.mark();
  hood.LockOff();
  EXPECT_FALSE(hood.isLocked);
  EXPECT_TRUE(turnedTo(bonnet, {-5, 0, 0})) << "it pops up at once";
  EXPECT_TRUE(turnedTo(lever, {0, 0, 30}));
  EXPECT_FALSE(hood.enabled()) << "the pop-up is no swing";
  hood.LockOff();  // released already: nothing
  scene.frames(24);
  EXPECT_TRUE(turnedTo(lever, {0, 0, 30}));
  scene.frames(1);
  EXPECT_TRUE(turnedTo(lever, {0, 0, 0})) << "the lever springs back after 0.5 s, asleep or not";
  EXPECT_FALSE(hood.enabled());
  EXPECT_TRUE(turnedTo(bonnet, {-5, 0, 0}));
  EXPECT_EQ(scene.sounds(), "HoodLock@0");

  scene.mark();
  hood.OpenClose();
  EXPECT_TRUE(hood.isOpen);
  EXPECT_TRUE(hood.enabled());
  scene.frames(30);
  hood.OpenClose();  // ignored: moving
  scene.frames(20);
  EXPECT_FALSE(hood.enabled());
  EXPECT_FALSE(hood.isProtected);
  EXPECT_TRUE(turnedTo(bonnet, {-65, 0, 0}));
  EXPECT_EQ(scene.sounds(), "HoodOpen@0");

  scene.mark();
  hood.OpenClose();
  EXPECT_FALSE(hood.isOpen);
  EXPECT_TRUE(hood.isLocked) << "closing latches at once";
  scene.frames(50);
  EXPECT_TRUE(turnedTo(bonnet, {0, 0, 0})) << "the close takes the pop-up back too";
  EXPECT_EQ(scene.sounds(), "HoodClose@45");

  scene.mark();
  hood.OpenClose();  // latched again: needs another release
  scene.frames(60);
  EXPECT_FALSE(hood.isOpen);
  EXPECT_TRUE(turnedTo(bonnet, {0, 0, 0}));
  hood.LockOff();
  hood.OpenClose();
  scene.frames(50);
  EXPECT_TRUE(turnedTo(bonnet, {-65, 0, 0}));
  EXPECT_EQ(scene.sounds(), "HoodLock@60 HoodOpen@60");
}

// ---- Fuel flap and screw caps -----------------------------------------------------------------

TEST_F(BodyPanelsTest, FuelFlapUncoversTheFillerExactlyWhileOpen) {
  auto& hatch = scene.component<FuelHatch>("Flap");
  SceneObject& filler = scene.at("Filler");
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    scene.mark();
    hatch.OpenClose();
    const bool open = press % 2 == 1;
    EXPECT_EQ(hatch.isOpen, open);
    EXPECT_EQ(filler.activeSelf(), open);
    EXPECT_TRUE(turnedTo(scene.at("Flap"), {0, open ? -100.0f : 0.0f, 0}));
    scene.frames(1);
    EXPECT_EQ(scene.sounds(), open ? "FlapOpen@0" : "FlapClose@0");
  }
}

// Each row: the operation, then the turns undone, whether the cap is drawn, whether the filler
// is uncovered, and whether the press turned (and so clicked).
struct CapRow {
  bool down;
  int index;
  bool drawn;
  bool uncovered;
  bool turned;
};

TEST_F(BodyPanelsTest, ScrewCapComesOffAfterTenTurnsAndGoesBackOnWithOne) {
  auto& cap = scene.component<ScrewCap>("Cap");
  Renderer& mesh = scene.component<Renderer>("Cap");
  SceneObject& neck = scene.at("Neck");
  std::vector<CapRow> rows = {{false, 0, true, false, false}};  // on already: Up does nothing
  for (int i = 1; i <= 9; ++i) rows.push_back({true, i, true, false, true});
  rows.push_back({true, 10, false, true, true});
  rows.push_back({true, 10, false, true, false});  // the eleventh is refused
  rows.push_back({false, 9, true, false, true});   // one turn back puts it on
  rows.push_back({true, 10, false, true, true});
  for (size_t i = 0; i < rows.size(); ++i) {
    const CapRow& row = rows[i];
    SCOPED_TRACE("press " + std::to_string(i) + (row.down ? " Down" : " Up"));
    scene.mark();
    if (row.down)
      cap.Down();
    else
      cap.Up();
    scene.frames(1);
    EXPECT_EQ(cap.RotationIndex, row.index);
    EXPECT_EQ(mesh.enabled(), row.drawn);
    EXPECT_EQ(neck.activeSelf(), row.uncovered);
    EXPECT_TRUE(turnedTo(scene.at("Cap"), {0, 36.0f * row.index, 0}));
    EXPECT_EQ(scene.sounds(), row.turned ? "Screw@0" : "");
  }
}

// ---- Rear window crank ------------------------------------------------------------------------

TEST_F(BodyPanelsTest, CrankWindsTheWindowOnItsFirstSixStepsAndThenOnlyTurns) {
  auto& lifter = scene.component<WindowLifter>("Crank");
  SceneObject& crank = scene.at("Crank");
  SceneObject& glass = scene.at("Glass");
  struct Press {
    bool down;
    float crankSteps;  // crank position, 0 to 14
    float scale;       // window's vertical scale
  };
  std::vector<Press> presses;
  for (int i = 1; i <= 6; ++i) presses.push_back({true, 14.0f - i, (10 - i) / 10.0f});
  for (int i = 7; i <= 14; ++i) presses.push_back({true, 14.0f - i, 0.4f});
  presses.push_back({true, 0, 0.4f});  // the fifteenth: the crank is at its end
  for (int i = 1; i <= 6; ++i) presses.push_back({false, static_cast<float>(i), (4 + i) / 10.0f});
  for (int i = 7; i <= 14; ++i) presses.push_back({false, static_cast<float>(i), 1});
  presses.push_back({false, 14, 1});
  for (size_t i = 0; i < presses.size(); ++i) {
    const Press& p = presses[i];
    SCOPED_TRACE("press " + std::to_string(i + 1) + (p.down ? " LiftDown" : " LiftUp"));
    if (p.down)
      lifter.LiftDown();
    else
      lifter.LiftUp();
    EXPECT_FLOAT_EQ(lifter.index, p.crankSteps);
    EXPECT_NEAR(glass.localScale().y, p.scale, 1e-6f);
    EXPECT_FLOAT_EQ(glass.localScale().x, 1);
    EXPECT_TRUE(turnedTo(crank, {0, 0, 25 * (p.crankSteps - 14)}));
  }
}

// ---- Unwired parts ----------------------------------------------------------------------------

TEST(BodyPanelsUnwired, SayWhatIsMissingAndStillWork) {
  test::PanelScene scene(R"({"objects": [
    {"name": "Door", "components": [{"type": "CarDoor", "DoorVector": [0, 70, 0]}]},
    {"name": "Boot", "components": [{"type": "TrunkLid", "enabled": false}]},
    {"name": "Bonnet", "components": [{"type": "HoodLid", "enabled": false}]},
    {"name": "Flap", "components": [{"type": "FuelHatch"}]},
    {"name": "Filler"},
    {"name": "Flap2", "components": [{"type": "FuelHatch", "FuelObject": "Filler"}]},
    {"name": "Cap", "components": [{"type": "ScrewCap"}]},
    {"name": "Crank", "components": [{"type": "WindowLifter"}]}]})");
  // The unset references of the whole scene come first, before any part is created.
  const std::vector<std::string> expected = {
      "Door#CarDoor: LockHandle is not set; the lock knob does not move",
      "Door#CarDoor: doorAudioSource is not set; the door is silent",
      "Boot#TrunkLid: trunkLidAudioSource is not set; the boot lid is silent",
      "Bonnet#HoodLid: Lock is not set; the release lever does not move",
      "Bonnet#HoodLid: HoodSource is not set; the bonnet is silent",
      "Flap#FuelHatch: FuelObject is not set; opening the flap uncovers no filler",
      "Flap#FuelHatch: HatchSource is not set; the flap is silent",
      "Flap2#FuelHatch: HatchSource is not set; the flap is silent",
      "Cap#ScrewCap: FillingSource is not set; taking the cap off uncovers no filler",
      "Cap#ScrewCap: CapMesh is not set; the cap stays drawn when off",
      "Cap#ScrewCap: ScrewSource is not set; the cap is silent",
      "Crank#WindowLifter: Window is not set; the crank turns but no window moves",
      "Door#CarDoor: starts enabled; the door swings by itself until the end of its first swing "
      "(start it with \"enabled\": false)",
      "Flap2#FuelHatch: FuelObject Filler starts active with the flap shut; it should be active "
      "exactly while the flap is open"};
  EXPECT_EQ(scene.engine.logLines(), expected);

  auto& door = scene.component<CarDoor>("Door");
  door.DoorLocked();
  door.DoorLocked();
  door.OpenCloseDoor();
  auto& boot = scene.component<TrunkLid>("Boot");
  boot.Locked();
  boot.OpenCloseTrunkLid();
  auto& hood = scene.component<HoodLid>("Bonnet");
  hood.LockOff();
  hood.OpenClose();
  scene.component<FuelHatch>("Flap").OpenClose();
  auto& cap = scene.component<ScrewCap>("Cap");
  for (int i = 0; i < 10; ++i) cap.Down();
  cap.Up();
  auto& crank = scene.component<WindowLifter>("Crank");
  crank.LiftDown();
  crank.LiftUp();
  scene.frames(60);
  EXPECT_TRUE(door.OpenClose);
  // Enabled from the start, the door swung shut-wards in the two steps of the first frame.
  EXPECT_TRUE(turnedTo(scene.at("Door"), {0, 70 - 2 * 1.4f, 0}));
  EXPECT_TRUE(boot.OpenClose);
  EXPECT_TRUE(hood.isOpen);
  EXPECT_EQ(cap.RotationIndex, 9);
  EXPECT_EQ(scene.engine.logLines().size(), expected.size()) << "said once, at the start";
}

}  // namespace
}  // namespace glowplug
