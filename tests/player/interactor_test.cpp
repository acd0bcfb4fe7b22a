// The interaction ray on the real physics world: which markers it finds, which buttons it shows
// and which wired lists the seven operations fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/player_types.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

enum Marker : unsigned {
  kInteract = 1,
  kTurn = 2,
  kTake = 4,
  kInstall = 8,
  kUninstall = 16,
  kAll = 31,
};

const char* const kOps[] = {"OnInteract", "OnUp",      "OnDown",   "Taked",
                            "Throwed",    "Installed", "Uninstall"};

// A viewer at the origin looking along +z with an Interactor; targets are thin boxes in front of
// it, each marker's lists wired to a probe named after the list.
struct Rig {
  Rig() {
    registerPlayerTypes(world.registry);
    scene = building.get();
    for (const char* name : {"Icon1", "Vol", "Take", "InstallerPrnt", "UninstallObj"}) {
      icons.push_back(&scene->createObject(name));
    }
    viewer = &scene->createObject("Viewer");
    interactor = &world.add<Interactor>(*scene, *viewer);
    interactor->interactableLayer = LayerMask{1u};
    interactor->Icon1 = icons[0];
    interactor->Vol = icons[1];
    interactor->Take = icons[2];
    interactor->InstallerPrnt = icons[3];
    interactor->UninstallObj = icons[4];
    probes = &scene->createObject("Probes");
  }

  // A 1 × 1 × 0.2 m box whose near face is `faceDistance` ahead of a viewer standing at x.
  SceneObject& target(const std::string& name, float x, float faceDistance, unsigned markers,
                      int layer = 0) {
    SceneObject& o = scene->createObject(name);
    o.setLocalPosition({x, 0, faceDistance + 0.1f});
    o.setLayer(layer);
    world.add<BoxCollider>(*scene, o).size = {1, 1, 0.2f};
    if (markers & kInteract) wire(world.add<Interactable>(*scene, o).onInteract, "interact");
    if (markers & kTurn) {
      auto& t = world.add<Turner>(*scene, o);
      wire(t.Up, "up");
      wire(t.Down, "down");
    }
    if (markers & kTake) {
      auto& t = world.add<Taker>(*scene, o);
      wire(t.isTake, "take");
      wire(t.isThrow, "throw");
    }
    if (markers & kInstall) wire(world.add<InstallControl>(*scene, o).isInstall, "install");
    if (markers & kUninstall) wire(world.add<UninstallControl>(*scene, o).isUninstall, "uninstall");
    return o;
  }

  void wire(ActionList& list, const std::string& label) {
    test::Probe& p = world.probe(*scene, *probes, label);
    p.logFrames = false;
    list.add(p, *p.type().op("Ping"));
    wired.push_back(&p);
  }

  void start() { world.engine.setScene(std::move(building)); }
  void lookFrom(float x) {
    viewer->setLocalPosition({x, 0, 0});
    world.frames(1);
  }

  // Presses all seven buttons through the registered operations; names the lists that fired.
  std::string pressAll() {
    for (const char* op : kOps) interactor->type().op(op)->call(*interactor);
    std::string fired;
    for (test::Probe* p : wired) {
      if (p->counter > 0) fired += (fired.empty() ? "" : " ") + p->label;
      p->counter = 0;
    }
    return fired;
  }
  std::string flags() const {
    const Interactor& i = *interactor;
    return std::string(i.OnIn ? "I" : "-") + (i.up ? "U" : "-") + (i.taker ? "T" : "-") +
           (i.install ? "N" : "-") + (i.uninstall ? "X" : "-");
  }
  std::string shown() const {
    std::string out;
    for (const SceneObject* icon : icons) out += icon->activeSelf() ? "1" : "0";
    return out;
  }

  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Scene* scene = nullptr;
  SceneObject* viewer = nullptr;
  SceneObject* probes = nullptr;
  Interactor* interactor = nullptr;
  std::vector<SceneObject*> icons;  // Icon1, Vol, Take, InstallerPrnt, UninstallObj
  std::vector<test::Probe*> wired;
};

struct MarkerCase {
  const char* name;
  unsigned markers;
  bool location2;
  const char* flags;  // OnIn up taker install uninstall
  const char* shown;  // Icon1 Vol Take InstallerPrnt UninstallObj; all start active
  const char* fired;
};

TEST(Interactor, MarkersOnTheHitObjectRaiseFlagsShowIconsAndArmTheirLists) {
  const MarkerCase cases[] = {
      {"plain collider", 0, false, "-----", "00000", ""},
      {"interactable", kInteract, false, "I----", "10000", "interact"},
      {"turner", kTurn, false, "-U---", "01000", "up down"},
      {"interactable and turner", kInteract | kTurn, false, "IU---", "11000", "interact up down"},
      {"taker", kTake, false, "--T--", "00100", "take throw"},
      {"install", kInstall, false, "---N-", "00010", "install"},
      {"uninstall", kUninstall, false, "----X", "00001", "uninstall"},
      {"all five", kAll, false, "IUTNX", "11111", "interact up down take throw install uninstall"},
      // The second location leaves the mounting buttons exactly as the scene set them up.
      {"all five, second location", kAll, true, "IUT--", "11111", "interact up down take throw"},
      {"install only, second location", kInstall | kUninstall, true, "-----", "00011", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.interactor->isOnLocation2 = c.location2;
    t.target("Target", 0, 1.0f, c.markers);
    t.start();
    t.lookFrom(0);
    EXPECT_EQ(t.flags(), c.flags);
    EXPECT_EQ(t.shown(), c.shown);
    EXPECT_EQ(t.pressAll(), c.fired);
  }
}

struct RangeCase {
  const char* name;
  float faceDistance;
  int layer;
  bool hit;
};

TEST(Interactor, OnlyHitsWithinTheRayLengthAndOnItsLayersCount) {
  const RangeCase cases[] = {
      {"inside 1.3 m", 1.25f, 0, true},
      {"beyond 1.3 m", 1.35f, 0, false},
      {"outside the layer mask", 1.0f, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.target("Target", 0, c.faceDistance, kAll, c.layer);
    t.start();
    t.lookFrom(0);
    EXPECT_EQ(t.flags(), c.hit ? "IUTNX" : "-----");
    EXPECT_EQ(t.shown(), c.hit ? "11111" : "00000");
    EXPECT_EQ(t.pressAll(), c.hit ? "interact up down take throw install uninstall" : "");
    EXPECT_EQ(t.interactor->raycast.collider != nullptr, c.hit);
  }
}

TEST(Interactor, LookingAwayFromATurnerHidesVolAndDisarmsTheStoredUpList) {
  Rig t;
  SceneObject& knob = t.target("Knob", 0, 1.0f, kTurn);
  t.target("Wall", 5, 1.0f, 0);
  t.start();
  t.lookFrom(0);
  ASSERT_TRUE(t.interactor->up);
  EXPECT_TRUE(t.icons[1]->activeSelf());
  const ActionList* knobUp = &knob.component<Turner>()->Up;
  EXPECT_EQ(t.interactor->Up, knobUp);

  t.lookFrom(5);
  EXPECT_FALSE(t.interactor->up);
  EXPECT_FALSE(t.icons[1]->activeSelf());
  EXPECT_EQ(t.interactor->Up, knobUp);  // the reference stays; only the flag is down
  EXPECT_EQ(t.pressAll(), "");
  // The runner prints the last hit as the wall and where the ray met it.
  const auto printed = t.interactor->type().field("raycast")->get(*t.interactor);
  EXPECT_EQ(printed["object"], "Wall");
  EXPECT_NEAR(printed["point"][2].get<float>(), 1.0f, 1e-3f);
}

TEST(Interactor, BorrowedListsRunTheMarkersOwnWiringAsItIsWhenPressed) {
  Rig t;
  SceneObject& lamp = t.target("Lamp", 0, 1.0f, kInteract);
  t.start();
  t.lookFrom(0);
  // Rewiring the marker after the cast still reaches the new wiring: the list is not a copy.
  test::Probe& late = t.world.probe(*t.scene, *t.probes, "late");
  late.logFrames = false;
  lamp.component<Interactable>()->onInteract.add(late, *late.type().op("Ping"));
  t.interactor->OnInteract();
  EXPECT_EQ(late.counter, 1);
  EXPECT_EQ(t.wired[0]->counter, 1);
}

struct MissCase {
  const char* name;
  bool location2;
  const char* shown;  // InstallerPrnt and UninstallObj are set active, then inactive, before
};

TEST(Interactor, AMissClearsEveryFlagButLeavesMountingIconsAloneOnTheSecondLocation) {
  const MissCase cases[] = {{"first location", false, "00000"}, {"second location", true, "00010"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.interactor->isOnLocation2 = c.location2;
    t.target("Target", 0, 1.0f, kAll);
    t.start();
    t.lookFrom(0);
    t.icons[3]->setActive(true);
    t.icons[4]->setActive(false);
    t.interactor->install = t.interactor->uninstall = true;  // as left by the first location
    t.lookFrom(10);
    EXPECT_EQ(t.flags(), "-----");
    EXPECT_EQ(t.shown(), c.shown);
    EXPECT_EQ(t.pressAll(), "");
  }
}

}  // namespace
}  // namespace glowplug
