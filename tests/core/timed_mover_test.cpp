// The lockout flag and the timed mover together, as a door uses them: one accepted press turns
// the door for exactly one second of physics steps, presses inside that second do nothing, and
// the door re-arms when its stop call runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/lockout.h"
#include "core/timed_mover.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

// A door leaf that swings at 90°/s while its window is open; logs "open@frame", "close@frame"
// and "stop@frame".
class SwingDoor : public Component {
  GLOWPLUG_COMPONENT(SwingDoor)

 public:
  SceneObject* leaf = nullptr;
  Vec3 swing{0, 90, 0};  // degrees per second about the leaf's own axes
  bool isOpen = false;
  bool isProtected = true;
  int steps = 0;
  std::vector<std::string> log;

  static void reflect(Reflector<SwingDoor>& r) {
    r.field("leaf", &SwingDoor::leaf).field("swing", &SwingDoor::swing);
    r.op<&SwingDoor::Operate>("Operate").op<&SwingDoor::Stop>("Stop");
  }

  void Operate() {
    if (!isProtected) return;
    isProtected = false;
    isOpen = !isOpen;
    openMoveWindow<&SwingDoor::Stop>(*this);
    note(isOpen ? "open" : "close");
  }
  void Stop() {
    closeMoveWindow(*this, isProtected);
    note("stop");
  }
  void onPhysicsStep() override {
    turnStep(*leaf, swing, isOpen, engine().time().dt());
    ++steps;
  }

 private:
  void note(const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(engine().time().frameCount));
  }
};

// A drawer that slides 0.5 m/s along its own Z.
class Drawer : public Component {
  GLOWPLUG_COMPONENT(Drawer)

 public:
  SceneObject* box = nullptr;
  bool isOpen = false;
  bool isProtected = true;
  static void reflect(Reflector<Drawer>& r) {
    r.field("box", &Drawer::box);
    r.op<&Drawer::Operate>("Operate").op<&Drawer::StopThis>("StopThis");
  }
  void Operate() {
    if (!isProtected) return;
    isProtected = false;
    isOpen = !isOpen;
    openMoveWindow<&Drawer::StopThis>(*this);
  }
  void StopThis() { closeMoveWindow(*this, isProtected); }
  void onPhysicsStep() override { moveStep(*box, {0, 0, 0.5f}, isOpen, engine().time().dt()); }
};

// A switch guarded by the lockout: presses are refused for half a second after one is taken.
class GuardedSwitch : public Component {
  GLOWPLUG_COMPONENT(GuardedSwitch)

 public:
  bool isProtected = true;
  bool isOn = false;
  static void reflect(Reflector<GuardedSwitch>& r) {
    r.op<&GuardedSwitch::Toggle>("Toggle").op<&GuardedSwitch::Rearm>("Rearm");
  }
  void Toggle() {
    if (acceptLocked<&GuardedSwitch::Rearm>(*this, isProtected, 0.5)) isOn = !isOn;
  }
  void Rearm() { isProtected = true; }
};

struct DoorWorld {
  test::TestWorld world;
  SwingDoor* door = nullptr;
  Drawer* drawer = nullptr;
  GuardedSwitch* guarded = nullptr;
  SceneObject* leaf = nullptr;
  SceneObject* box = nullptr;

  DoorWorld() {
    world.registry.add<SwingDoor>();
    world.registry.add<Drawer>();
    world.registry.add<GuardedSwitch>();
    auto scene = world.newScene();
    SceneObject& frame = scene->createObject("DoorFrame");
    leaf = &scene->createObject("Leaf", &frame);
    leaf->setLocalEulerAngles({0, 30, 0});  // a turned frame must not matter
    door = &world.add<SwingDoor>(*scene, frame);
    door->leaf = leaf;
    door->setEnabled(false);
    SceneObject& chest = scene->createObject("Chest");
    box = &scene->createObject("Box", &chest);
    box->setLocalEulerAngles({0, 90, 0});
    drawer = &world.add<Drawer>(*scene, chest);
    drawer->box = box;
    drawer->setEnabled(false);
    guarded = &world.add<GuardedSwitch>(*scene, chest);
    world.engine.setScene(std::move(scene));
  }
  void pressAt(int frame, std::function<void()> press) {
    while (world.engine.time().frameCount < frame - 1) world.frames(1);
    world.engine.queueInput(std::move(press));
    world.frames(1);
  }
  void runTo(int frame) {
    while (world.engine.time().frameCount < frame) world.frames(1);
  }
  float leafYaw() const { return mathf::normalizeAngle360(leaf->localEulerAngles().y); }
  std::string log() const {
    std::string out;
    for (const auto& e : door->log) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

TEST(TimedMover, ADoorTurnsExactlyOneSecondPerPress) {
  DoorWorld w;
  w.pressAt(10, [&] { w.door->Operate(); });
  EXPECT_TRUE(w.door->enabled());
  w.pressAt(40, [&] { w.door->Operate(); });  // inside the window: refused
  w.runTo(70);
  EXPECT_EQ(w.door->steps, 50);
  EXPECT_FALSE(w.door->enabled());
  EXPECT_TRUE(w.door->isProtected);
  EXPECT_TRUE(w.door->isOpen);
  EXPECT_NEAR(w.leafYaw(), 120.0f, 1e-3);  // 30° + 50 steps × 0.02 s × 90°/s

  w.runTo(100);
  EXPECT_EQ(w.door->steps, 50);  // disabled: no steps outside the window

  w.pressAt(101, [&] { w.door->Operate(); });
  w.runTo(161);
  EXPECT_EQ(w.door->steps, 100);
  EXPECT_FALSE(w.door->isOpen);
  EXPECT_NEAR(w.leafYaw(), 30.0f, 1e-3);  // back to the first pose
  EXPECT_EQ(w.log(), "open@10 stop@70 close@101 stop@161");
}

// Rates about several axes: every open-close pair must bring the leaf back to where it started,
// with nothing left over to add up across many pairs.
TEST(TimedMover, AMultiAxisDoorComesBackAfterEveryOpenAndClose) {
  const Vec3 rates[] = {{30, -90, 20}, {45, 45, 0}, {0, 90, 60}, {-20, 10, 80}, {120, 0, -75}};
  for (const Vec3 rate : rates) {
    SCOPED_TRACE(testing::Message() << "rate " << rate.x << " " << rate.y << " " << rate.z);
    DoorWorld w;
    w.door->swing = rate;
    const Quat start = w.leaf->localRotation();
    float worst = 0;
    int frame = 10;
    for (int pair = 0; pair < 20; ++pair) {
      w.pressAt(frame, [&] { w.door->Operate(); });
      w.runTo(frame + 60);
      EXPECT_GT(Quat::angle(start, w.leaf->localRotation()), 10.0f);  // it did open
      w.pressAt(frame + 61, [&] { w.door->Operate(); });
      w.runTo(frame + 121);
      worst = std::max(worst, Quat::angle(start, w.leaf->localRotation()));
      frame += 122;
    }
    EXPECT_EQ(w.door->steps, 20 * 100);
    EXPECT_LT(worst, 0.01f);
  }
}

// A second's worth of steps is the same turn however the second is cut into steps: opening in
// one cut and closing in another comes back to the start, and the open pose is the turn about
// the rate's own axis by the rate's length.
TEST(TimedMover, StepsOfAnyLengthAddUpToOneTurn) {
  struct Cut {
    const char* name;
    std::vector<float> opening, closing;
  };
  const std::vector<float> fifty(50, 0.02f), forty(40, 0.025f);
  std::vector<float> uneven;
  for (int i = 0; i < 25; ++i) uneven.insert(uneven.end(), {0.01f, 0.03f});
  const Cut cuts[] = {{"same steps", fifty, fifty},
                      {"longer steps back", fifty, forty},
                      {"uneven steps back", forty, uneven}};
  const Vec3 rate{30, -90, 20};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    test::TestWorld world;
    auto scene = world.newScene();
    SceneObject& leaf = scene->createObject("Leaf");
    leaf.setLocalEulerAngles({10, 30, 0});
    const Quat start = leaf.localRotation();
    for (float dt : cut.opening) turnStep(leaf, rate, true, dt);
    EXPECT_LT(Quat::angle(start * Quat::angleAxis(rate.length(), rate), leaf.localRotation()),
              0.01f);
    for (float dt : cut.closing) turnStep(leaf, rate, false, dt);
    EXPECT_LT(Quat::angle(start, leaf.localRotation()), 0.01f);
  }
}

TEST(TimedMover, ADrawerSlidesAlongItsOwnAxis) {
  DoorWorld w;
  const Vec3 start = w.box->position();
  w.pressAt(5, [&] { w.drawer->Operate(); });
  w.runTo(70);
  // The box is turned 90° about Y, so its own Z is the world's X: 0.5 m/s for 1 s.
  EXPECT_NEAR(w.box->position().x - start.x, 0.5f, 1e-4);
  EXPECT_NEAR(w.box->position().z - start.z, 0.0f, 1e-4);
  w.pressAt(80, [&] { w.drawer->Operate(); });
  w.runTo(150);
  EXPECT_NEAR((w.box->position() - start).length(), 0.0f, 1e-4);
}

TEST(Lockout, RefusesUntilTheRearmCallRuns) {
  DoorWorld w;
  std::string log;
  auto pressAndNote = [&](int frame) {
    w.pressAt(frame, [&] { w.guarded->Toggle(); });
    log += std::string(log.empty() ? "" : " ") + (w.guarded->isOn ? "on" : "off") + "@" +
           std::to_string(frame);
  };
  pressAndNote(2);   // taken
  pressAndNote(20);  // refused
  pressAndNote(31);  // 0.5 s later: re-armed at frame 32 only
  pressAndNote(33);  // taken
  EXPECT_EQ(log, "on@2 on@20 on@31 off@33");
}

}  // namespace
}  // namespace glowplug
