// A mounting point for the taxi lamp: only the right part, held in the player's hands inside
// the volume, shows the indicator and can be installed; installing takes it from the hands and
// shows the working lamp; removing drops the part, free to fall.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "economy/simple_installer.h"
#include "engine/physics/rigidbody.h"
#include "player/pick_up.h"
#include "tests/economy/town_corner_scene.h"

namespace glowplug {
namespace {

using test::TownCorner;

// The mounting volume (1 m cube, 1 m up at the origin) is the installer's own object and its
// Trigger. The boxed lamp and a tachometer, which does not fit, lie on the floor by the hand.
const char* kMount = R"(
  {"name": "Mount", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
     {"type": "SimpleInstaller", "NameOfObject": "TaxiLampBox", "IndicatorImg": "HUD/CanInstall",
      "Trigger": "Mount", "InstalledObj": "Taxi/RoofLamp", "InstallClip": "Fit",
      "RemoveClip": "Unfit", "MainAudioSource": "Taxi"}]},
  {"name": "HUD", "children": [{"name": "CanInstall", "active": false}]},
  {"name": "Taxi", "position": [0, 0, 3], "components": [{"type": "AudioSource", "playOnAwake": false}],
   "children": [{"name": "RoofLamp", "active": false}]},
  {"name": "TaxiLampBox", "position": [20, 0.15, 0], "components": [
     {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody"},
     {"type": "PickUp", "hand": "Hand"}]},
  {"name": "Tachometer", "position": [20, 0.15, 1], "components": [
     {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "Rigidbody"},
     {"type": "PickUp", "hand": "Hand"}]})";

constexpr const char* kClips =
    R"({"name": "Fit", "length": 0.5}, {"name": "Unfit", "length": 0.5})";

struct Mounting {
  Mounting() : town(kMount, kClips) {
    installer = &town.component<SimpleInstaller>("Mount");
    parts = {{"TaxiLampBox", &town.at("TaxiLampBox")}, {"Tachometer", &town.at("Tachometer")}};
    town.frames(5);  // the parts settle on the floor
    town.takeLog();
  }
  // By name wherever it is now: a carried part's path runs through the hand.
  SceneObject& part(const std::string& name) { return *parts.at(name); }
  void take(const std::string& name) { part(name).component<PickUp>()->Take(); }
  // Moves the hand so that the part it holds is in the middle of the mounting volume.
  void handToMount(const std::string& name = "TaxiLampBox") {
    const Vec3 hanging = part(name).position() - town.at("Hand").position();
    town.put("Hand", Vec3{0, 1, 0} - hanging);
  }
  void handAway() { town.put("Hand", {20, 1, -3}); }

  TownCorner town;
  SimpleInstaller* installer = nullptr;
  std::map<std::string, SceneObject*> parts;
};

struct FittingCase {
  const char* name;
  const char* part;
  bool carried;   // taken into the hand before going in, else put into the volume lying free
  bool outAgain;  // carried out of the volume again before installing
  const char* enterLog;
  const char* installLog;
};

// Parameters print as the row's name.
void PrintTo(const FittingCase& c, std::ostream* os) {
  *os << c.name;
}

class SimpleInstallerFitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(SimpleInstallerFitting, OnlyTheRightPartInTheHandsShowsTheIndicatorAndInstalls) {
  const FittingCase& c = GetParam();
  Mounting m;
  if (c.carried) {
    m.take(c.part);
    m.handToMount(c.part);
    if (c.outAgain) m.handAway();
  } else {
    m.town.put(c.part, {0, 0.9f, 0});
  }
  EXPECT_EQ(m.town.takeLog(), c.enterLog);
  m.installer->InstallIt();
  EXPECT_EQ(m.town.takeLog(), c.installLog);
  const bool installed = std::string(c.installLog) != "";
  EXPECT_EQ(m.installer->isOnPlace, installed);
  EXPECT_EQ(m.part(c.part).parent() == &m.town.at("Mount"), installed);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SimpleInstallerFitting,
    ::testing::Values(FittingCase{"RightPartInTheHands", "TaxiLampBox", true, false,
                                  "on:HUD/CanInstall",
                                  "off:HUD/CanInstall off:Mount on:Taxi/RoofLamp sound:Fit"},
                      FittingCase{"RightPartLyingFree", "TaxiLampBox", false, false, "", ""},
                      FittingCase{"WrongPartInTheHands", "Tachometer", true, false, "", ""},
                      FittingCase{"RightPartCarriedInAndOut", "TaxiLampBox", true, true,
                                  "on:HUD/CanInstall off:HUD/CanInstall", ""}),
    [](const ::testing::TestParamInfo<FittingCase>& row) { return std::string(row.param.name); });

TEST(SimpleInstaller, InstallingLeavesThePartAtTheMountingPointAndTheHandsEmpty) {
  Mounting m;
  m.take("TaxiLampBox");
  m.handToMount();
  SceneObject& part = m.part("TaxiLampBox");
  const Vec3 where = part.position();
  m.installer->InstallIt();
  EXPECT_EQ(m.installer->CurrentObj, &part);
  EXPECT_EQ(m.installer->PhysBody, part.component<Rigidbody>());
  m.handAway();
  EXPECT_NEAR((part.position() - where).length(), 0, 1e-4f);
  EXPECT_TRUE(m.town.at("Hand").children().empty());

  // An installed part is not installed again.
  m.town.takeLog();
  m.installer->InstallIt();
  EXPECT_EQ(m.town.takeLog(), "");
}

TEST(SimpleInstaller, RemovingDropsThePartWithGravityAndFreeRotation) {
  Mounting m;
  m.take("TaxiLampBox");
  m.handToMount();
  m.installer->InstallIt();
  m.town.frames(5);
  m.town.takeLog();

  m.installer->RemoveIt();
  EXPECT_EQ(m.town.takeLog(), "on:Mount off:Taxi/RoofLamp sound:Unfit");
  SceneObject& part = m.part("TaxiLampBox");
  Rigidbody& body = *part.component<Rigidbody>();
  EXPECT_FALSE(m.installer->isOnPlace);
  EXPECT_EQ(part.parent(), nullptr);
  EXPECT_TRUE(body.useGravity);
  EXPECT_EQ(body.constraints, RigidbodyConstraints::None);
  EXPECT_FALSE(body.freezeRotation());
  const float height = part.position().y;
  m.town.frames(40);
  EXPECT_LT(part.position().y, height - 0.5f);  // it fell to the floor

  // Lying free, it is not removed again; picked up, it can be installed again.
  m.installer->RemoveIt();
  EXPECT_EQ(m.town.takeLog(), "");
  m.handAway();
  m.town.takeLog();
  m.take("TaxiLampBox");
  m.handAway();
  m.handToMount();
  EXPECT_EQ(m.town.takeLog(), "on:HUD/CanInstall");
  m.installer->InstallIt();
  EXPECT_TRUE(m.installer->isOnPlace);
}

struct IndicatorCase {
  const char* name;
  bool partInVolume;
  bool hiddenAfter;
};

// Parameters print as the row's name.
void PrintTo(const IndicatorCase& c, std::ostream* os) {
  *os << c.name;
}

class SimpleInstallerIndicator : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(SimpleInstallerIndicator, HideTheImageHidesItOnlyWhileThePartIsInTheVolume) {
  const IndicatorCase& c = GetParam();
  Mounting m;
  if (c.partInVolume) {
    m.take("TaxiLampBox");
    m.handToMount();
  } else {
    m.town.at("HUD/CanInstall").setActive(true);  // shown by something else
  }
  m.installer->HideTheImage();
  EXPECT_EQ(m.town.at("HUD/CanInstall").activeSelf(), !c.hiddenAfter);
}

INSTANTIATE_TEST_SUITE_P(Volume, SimpleInstallerIndicator,
                         ::testing::Values(IndicatorCase{"PartInside", true, true},
                                           IndicatorCase{"NothingInside", false, false}),
                         [](const ::testing::TestParamInfo<IndicatorCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(SimpleInstaller, AnUnwiredMountingPointSaysWhatIsMissingAndDoesNothing) {
  TownCorner town(R"({"name": "Mount", "components": [{"type": "SimpleInstaller"}]})", "");
  SimpleInstaller& installer = town.component<SimpleInstaller>("Mount");
  const auto lines = town.linesOf("SimpleInstaller");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.front(),
            "Mount#SimpleInstaller: IndicatorImg is not set; the mounting point works without it");
  EXPECT_EQ(lines.back(),
            "Mount#SimpleInstaller: NameOfObject is not set; no part fits this mounting point");
  installer.InstallIt();
  installer.RemoveIt();
  installer.HideTheImage();
  EXPECT_FALSE(installer.isOnPlace);
  EXPECT_EQ(town.takeLog(), "");
}

}  // namespace
}  // namespace glowplug
