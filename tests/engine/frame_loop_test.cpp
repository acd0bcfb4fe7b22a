// The frame loop's semantics: hook order, physics steps, start, delayed calls, routines and
// scene loads, recorded as logs of "label:hook@frame".
#include <gtest/gtest.h>

#include <functional>

#include "engine/routine.h"
#include "tests/support/probe.h"

namespace glowplug::test {
namespace {

struct TwoProbes : TestWorld {
  Scene* scene = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  Probe* pa = nullptr;
  Probe* pb = nullptr;

  TwoProbes() {
    auto s = newScene();
    a = &s->createObject("A");
    b = &s->createObject("B");
    pa = &probe(*s, *a, "a");
    pb = &probe(*s, *b, "b");
    scene = s.get();
    engine.setScene(std::move(s));
  }
};

TEST(FrameLoop, FirstFrameRunsHooksInPhaseOrder) {
  TwoProbes w;
  w.pa->onStartDo = [](Probe& p) { p.schedule<&Probe::Ping>(0); };
  w.frames(2);
  EXPECT_EQ(w.log.joined(),
            "a:create@1 b:create@1 a:enable@1 b:enable@1 a:start@1 b:start@1 "
            "a:step@1 b:step@1 a:frame@1 b:frame@1 "
            "a:step@2 b:step@2 a:frame@2 b:frame@2 a:Ping@2");
}

// The accumulator is primed with one step at load: step k runs in the first frame whose time
// reaches k * 0.02 s, so a scene always runs a step before its first frame hook.
TEST(FrameLoop, PhysicsStepsFollowGameTime) {
  struct Case {
    int fps;
    int frames;
    int steps;
  };
  for (Case c :
       {Case{60, 1, 1}, Case{60, 6, 6}, Case{60, 7, 6}, Case{60, 60, 51}, Case{120, 1, 1},
        Case{120, 3, 2}, Case{30, 1, 2}, Case{30, 30, 51},
        Case{1, 1, 17}}) {  // a 1 s frame is capped at 1/3 s: 16 steps, plus the primed one
    TwoProbes w;
    w.engine.targetFrameRate = c.fps;
    w.pa->logFrames = w.pb->logFrames = false;
    int steps = 0;
    w.pa->onStepDo = [&](Probe&) { ++steps; };
    w.frames(c.frames);
    EXPECT_EQ(steps, c.steps) << c.fps << " fps, " << c.frames << " frames";
  }
}

TEST(FrameLoop, StepHookSeesStepDeltaAndFrameHookFrameDelta) {
  TwoProbes w;
  w.engine.targetFrameRate = 30;
  float stepDt = 0, frameDt = 0;
  w.pa->onStepDo = [&](Probe& p) { stepDt = p.engine().time().dt(); };
  w.pa->onFrameDo = [&](Probe& p) { frameDt = p.engine().time().dt(); };
  w.frames(1);
  EXPECT_FLOAT_EQ(stepDt, 0.02f);
  EXPECT_FLOAT_EQ(frameDt, 1.0f / 30);
}

TEST(FrameLoop, ComponentEnabledLaterStartsBeforeItsFirstHook) {
  TwoProbes w;
  w.pb->setEnabled(false);
  w.pa->onFrameDo = [&](Probe& p) {
    if (p.engine().time().frameCount == 2) w.pb->setEnabled(true);
  };
  w.frames(3);
  // b is later in scene order, so the pass that enabled it reaches it in the same frame.
  EXPECT_EQ(w.log.joined(),
            "a:create@1 b:create@1 a:enable@1 a:start@1 a:step@1 a:frame@1 "
            "a:step@2 a:frame@2 b:enable@2 b:start@2 b:frame@2 "
            "a:step@3 b:step@3 a:frame@3 b:frame@3");
}

TEST(FrameLoop, HookThatDisablesALaterComponentSkipsItInThatPass) {
  TwoProbes w;
  w.pa->onFrameDo = [&](Probe& p) {
    if (p.engine().time().frameCount == 2) w.b->setActive(false);
  };
  w.frames(2);
  EXPECT_EQ(w.log.entries.back(), "b:disable@2");
}

// A component switched on during a pass by a later one has had its turn in that pass: it starts
// and runs from the next frame. One that switches itself off or off and on again in its hook is
// not run twice, and the components after it still get theirs.
TEST(FrameLoop, SwitchesDuringAPassKeepSceneOrder) {
  struct Case {
    const char* name;
    std::function<void(TwoProbes&)> inFrameTwo;  // b's frame hook, or a's for the self cases
    bool fromA;
    const char* log;
  };
  const Case cases[] = {
      {"b enables the earlier a", [](TwoProbes& w) { w.pa->setEnabled(true); }, false,
       "a:create@1 b:create@1 b:enable@1 b:start@1 b:step@1 b:frame@1 "
       "b:step@2 b:frame@2 a:enable@2 "
       "a:start@3 a:step@3 b:step@3 a:frame@3 b:frame@3"},
      {"a switches itself off", [](TwoProbes& w) { w.pa->setEnabled(false); }, true,
       "a:create@1 b:create@1 a:enable@1 b:enable@1 a:start@1 b:start@1 a:step@1 b:step@1 "
       "a:frame@1 b:frame@1 a:step@2 b:step@2 a:frame@2 a:disable@2 b:frame@2 "
       "b:step@3 b:frame@3"},
      {"a switches itself off and on",
       [](TwoProbes& w) {
         w.pa->setEnabled(false);
         w.pa->setEnabled(true);
       },
       true,
       "a:create@1 b:create@1 a:enable@1 b:enable@1 a:start@1 b:start@1 a:step@1 b:step@1 "
       "a:frame@1 b:frame@1 a:step@2 b:step@2 a:frame@2 a:disable@2 a:enable@2 b:frame@2 "
       "a:step@3 b:step@3 a:frame@3 b:frame@3"},
  };
  for (const Case& c : cases) {
    TwoProbes w;
    if (!c.fromA) w.pa->setEnabled(false);
    Probe& hook = c.fromA ? *w.pa : *w.pb;
    hook.onFrameDo = [&](Probe& p) {
      if (p.engine().time().frameCount == 2) c.inFrameTwo(w);
    };
    w.frames(3);
    EXPECT_EQ(w.log.joined(), c.log) << c.name;
  }
}

// Components switched on in a physics step start before whichever of their hooks comes first:
// a later one in that same step pass, an earlier one in the frame pass that follows, and one
// switched on and off again before its turn starts only when it is next switched on.
TEST(FrameLoop, SwitchedOnInAStepStartsBeforeItsFirstHook) {
  struct Case {
    const char* name;
    bool fromA;  // whose step hook does it (b's otherwise)
    std::function<void(TwoProbes&)> inStep;
    const char* log;
  };
  const Case cases[] = {
      {"a switches on the later b", true, [](TwoProbes& w) { w.pb->setEnabled(true); },
       "a:create@1 b:create@1 a:enable@1 a:start@1 a:step@1 a:frame@1 "
       "a:step@2 b:enable@2 b:start@2 b:step@2 a:frame@2 b:frame@2 "
       "a:step@3 b:step@3 a:frame@3 b:frame@3"},
      {"b switches on the earlier a", false, [](TwoProbes& w) { w.pa->setEnabled(true); },
       "a:create@1 b:create@1 b:enable@1 b:start@1 b:step@1 b:frame@1 "
       "b:step@2 a:enable@2 a:start@2 a:frame@2 b:frame@2 "
       "a:step@3 b:step@3 a:frame@3 b:frame@3"},
      {"a switches b on and off", true,
       [](TwoProbes& w) {
         w.pb->setEnabled(true);
         w.pb->setEnabled(false);
       },
       "a:create@1 b:create@1 a:enable@1 a:start@1 a:step@1 a:frame@1 "
       "a:step@2 b:enable@2 b:disable@2 a:frame@2 "
       "a:step@3 a:frame@3 b:enable@3 b:start@3 b:frame@3"},
  };
  for (const Case& c : cases) {
    TwoProbes w;
    Probe& hook = c.fromA ? *w.pa : *w.pb;
    Probe& other = c.fromA ? *w.pb : *w.pa;
    other.setEnabled(false);
    hook.onStepDo = [&](Probe& p) {
      if (p.engine().time().frameCount == 2) c.inStep(w);
    };
    // The third case switches b on for good from a's frame hook in frame 3.
    hook.onFrameDo = [&](Probe& p) {
      if (c.fromA && !other.enabled() && p.engine().time().frameCount == 3) other.setEnabled(true);
    };
    w.frames(3);
    EXPECT_EQ(w.log.joined(), c.log) << c.name;
  }
}

TEST(DelayedCalls, RunWhileDisabledOrDeactivated) {
  struct Case {
    const char* name;
    std::function<void(TwoProbes&)> makeIdle;
  };
  for (const Case& c : {Case{"disabled", [](TwoProbes& w) { w.pb->setEnabled(false); }},
                        Case{"deactivated", [](TwoProbes& w) { w.b->setActive(false); }}}) {
    TwoProbes w;
    w.pb->logFrames = false;
    w.frames(1);
    w.pb->schedule<&Probe::Ping>(0.05);
    c.makeIdle(w);
    w.frames(10);
    EXPECT_EQ(w.pb->counter, 1) << c.name;
  }
}

TEST(DelayedCalls, DelayZeroRunsAtTheNextFrameNeverInTheSamePass) {
  TwoProbes w;
  w.pa->logFrames = w.pb->logFrames = false;
  // Scheduled from a frame hook, and from a delayed call itself: each runs one frame later.
  w.pa->onFrameDo = [](Probe& p) {
    if (p.engine().time().frameCount == 1) p.schedule<&Probe::Ping>(0);
  };
  w.pa->onPingDo = [](Probe& p) { p.schedule<&Probe::Pong>(0); };
  w.frames(4);
  EXPECT_EQ(w.log.joined(),
            "a:create@1 b:create@1 a:enable@1 b:enable@1 a:start@1 b:start@1 "
            "a:Ping@2 a:Pong@3");
}

TEST(DelayedCalls, TiesRunInSchedulingOrderAndEarlierDueFirst) {
  TwoProbes w;
  w.frames(1);
  w.pa->logFrames = w.pb->logFrames = false;
  w.log.clear();
  w.pb->schedule<&Probe::Pong>(0.1);
  w.pa->schedule<&Probe::Ping>(0.1);
  w.pb->schedule<&Probe::Ping>(0.1);
  w.pa->schedule<&Probe::Pong>(0.05);
  w.frames(10);
  EXPECT_EQ(w.log.joined(), "a:Pong@4 b:Pong@7 a:Ping@7 b:Ping@7");
}

TEST(DelayedCalls, CancelByNameLeavesOtherNamesAndComponents) {
  TwoProbes w;
  w.frames(1);
  w.pa->logFrames = w.pb->logFrames = false;
  w.log.clear();
  w.pa->schedule<&Probe::Ping>(0.1);
  w.pa->schedule<&Probe::Ping>(0.2);
  w.pa->schedule<&Probe::Pong>(0.1);
  w.pb->schedule<&Probe::Ping>(0.1);
  EXPECT_TRUE(w.pa->isScheduled<&Probe::Ping>());
  w.pa->cancelScheduled<&Probe::Ping>();
  EXPECT_FALSE(w.pa->isScheduled<&Probe::Ping>());
  EXPECT_TRUE(w.pa->isScheduled<&Probe::Pong>());
  w.frames(20);
  EXPECT_EQ(w.log.joined(), "a:Pong@7 b:Ping@7");
}

TEST(DelayedCalls, CancelAllDropsOnlyThisComponentsCalls) {
  TwoProbes w;
  w.frames(1);
  w.pa->logFrames = w.pb->logFrames = false;
  w.log.clear();
  w.pa->schedule<&Probe::Ping>(0.1);
  w.pa->schedule<&Probe::Pong>(0.3);
  w.pb->schedule<&Probe::Pong>(0.2);
  // A call that cancels the rest of its own component's calls, mid-pass.
  w.pb->onFrameDo = [&](Probe& p) {
    if (p.engine().time().frameCount == 5) w.pa->cancelScheduled();
  };
  w.frames(30);
  EXPECT_EQ(w.log.joined(), "b:Pong@13");
}

Routine waitingRoutine(Probe& p, std::vector<std::string>& log) {
  log.push_back("begin@" + std::to_string(p.engine().time().frameCount));
  co_await wait(0);
  log.push_back("after0@" + std::to_string(p.engine().time().frameCount));
  co_await wait(0.1);
  log.push_back("after0.1@" + std::to_string(p.engine().time().frameCount));
}

TEST(Routines, WaitZeroLastsUntilTheNextFrameAndTimedWaitsFollowGameTime) {
  TwoProbes w;
  std::vector<std::string> log;
  w.pa->onStartDo = [&](Probe& p) { p.startRoutine(waitingRoutine(p, log)); };
  w.frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "after0@2", "after0.1@8"}));
}

TEST(Routines, UnfinishedRoutineIsDroppedWithTheScene) {
  TwoProbes w;
  std::vector<std::string> log;
  w.pa->onStartDo = [&](Probe& p) { p.startRoutine(waitingRoutine(p, log)); };
  w.frames(3);
  w.factory = [&](Engine& e, const std::string& name) { return std::make_unique<Scene>(e, name); };
  w.engine.loadScene("Empty");
  w.frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "after0@2"}));
}

TEST(SceneLoad, IsDeferredToTheNextFrameAndReplacesEverything) {
  TwoProbes w;
  bool oldGone = false;
  w.pa->destroyed = &oldGone;
  w.factory = [&](Engine& e, const std::string& name) {
    auto s = std::make_unique<Scene>(e, name);
    w.probe(*s, s->createObject("C"), "c");
    return s;
  };
  w.pa->onFrameDo = [&](Probe& p) {
    if (p.engine().time().frameCount == 2) {
      p.engine().loadScene("Next");
      p.schedule<&Probe::Ping>(0);  // dropped with the scene
    }
  };
  w.pb->logFrames = false;
  w.pb->schedule<&Probe::Pong>(0.02);  // due in frame 2: the frame that asked still finishes
  w.frames(2);
  EXPECT_EQ(w.engine.scene()->name(), "Test");
  EXPECT_FALSE(oldGone);
  EXPECT_EQ(w.log.entries.back(), "b:Pong@2");
  w.log.clear();
  w.frames(2);
  EXPECT_TRUE(oldGone);
  EXPECT_EQ(w.engine.scene()->name(), "Next");
  EXPECT_EQ(w.log.joined(),
            "c:create@3 c:enable@3 c:start@3 c:step@3 c:frame@3 c:step@4 c:frame@4");
}

TEST(Activation, EnableAndDisableHooksFollowTheHierarchyAndIgnoreRepeats) {
  TestWorld w;
  auto s = w.newScene();
  SceneObject& parent = s->createObject("P");
  SceneObject& child = s->createObject("C", &parent);
  Probe& pp = w.probe(*s, parent, "p");
  Probe& pc = w.probe(*s, child, "c");
  pp.logFrames = pc.logFrames = false;
  w.engine.setScene(std::move(s));
  w.frames(1);
  w.log.clear();
  parent.setActive(true);  // already active: nothing
  pc.setEnabled(true);     // already enabled: nothing
  parent.setActive(false);
  child.setActive(false);  // under an inactive parent: no change of state, no hook
  parent.setActive(true);
  child.setActive(true);
  pc.setEnabled(false);
  child.setParent(nullptr);
  pc.setEnabled(true);
  EXPECT_EQ(w.log.joined(), "p:disable@1 c:disable@1 p:enable@1 c:enable@1 c:disable@1 c:enable@1");
  EXPECT_EQ(child.path(), "C");
  EXPECT_FALSE(parent.isChildOf(&child));
}

TEST(Activation, ReparentingUnderAnInactiveParentDisables) {
  TestWorld w;
  auto s = w.newScene();
  SceneObject& hidden = s->createObject("Hidden");
  SceneObject& item = s->createObject("Item");
  Probe& pi = w.probe(*s, item, "i");
  pi.logFrames = false;
  hidden.setActive(false);
  w.engine.setScene(std::move(s));
  w.frames(1);
  w.log.clear();
  item.setParent(&hidden);
  EXPECT_FALSE(item.activeInHierarchy());
  item.setParent(nullptr);
  EXPECT_EQ(w.log.joined(), "i:disable@1 i:enable@1");
}

// World poses are kept between reads: every write above an object, and a new parent, must show
// in its next read, however deep it sits and whatever was read before.
TEST(Transform, WorldPoseFollowsEveryChangeAbove) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& a, SceneObject& b, SceneObject& other)> change;
    Vec3 position;  // of c, the grandchild, afterwards
  };
  const Case cases[] = {
      {"nothing", [](SceneObject&, SceneObject&, SceneObject&) {}, {1, 1, 1}},
      {"the root moves",
       [](SceneObject& a, SceneObject&, SceneObject&) {
         a.setPosition({5, 0, 0});
       },
       {6, 1, 1}},
      {"the middle turns",
       [](SceneObject&, SceneObject& b, SceneObject&) {
         b.setLocalRotation(Quat::euler(0, 90, 0));  // c's local +Z becomes world +X
       },
       {2, 1, 0}},
      {"the root scales",
       [](SceneObject& a, SceneObject&, SceneObject&) {
         a.setLocalScale({2, 2, 2});
       },
       {2, 2, 2}},
      {"the middle gets a new parent",
       [](SceneObject&, SceneObject& b, SceneObject& other) { b.setParent(&other, false); },
       {1, 11, 1}},
      {"the root moves twice",
       [](SceneObject& a, SceneObject&, SceneObject&) {
         a.setLocalPosition({3, 0, 0});
         a.setLocalPosition({0, 0, 4});
       },
       {1, 1, 5}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    auto s = w.newScene();
    SceneObject& a = s->createObject("A");
    SceneObject& b = s->createObject("B", &a);
    SceneObject& cObject = s->createObject("C", &b);
    SceneObject& other = s->createObject("Other");
    b.setLocalPosition({1, 0, 0});
    cObject.setLocalPosition({0, 1, 1});
    other.setLocalPosition({0, 10, 0});
    EXPECT_NEAR(distance(cObject.position(), Vec3{1, 1, 1}), 0, 1e-5f);  // read: now kept
    c.change(a, b, other);
    EXPECT_NEAR(distance(cObject.position(), c.position), 0, 1e-5f) << c.name;
    EXPECT_NEAR(distance(cObject.transformPoint({0, 0, 0}), c.position), 0, 1e-5f) << c.name;
  }
}

TEST(Transform, ParentingKeepsOrMovesTheWorldPose) {
  TestWorld w;
  auto s = w.newScene();
  SceneObject& hand = s->createObject("Hand");
  SceneObject& can = s->createObject("Can");
  hand.setLocalPosition({1, 2, 3});
  hand.setLocalRotation(Quat::euler(0, 90, 0));
  can.setLocalPosition({0, 0, 5});
  can.setParent(&hand, true);
  EXPECT_NEAR(distance(can.position(), Vec3{0, 0, 5}), 0, 1e-5f);
  hand.translate({0, 0, 1});  // along its own forward, which is world +X
  EXPECT_NEAR(distance(hand.position(), Vec3{2, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(distance(can.position(), Vec3{1, 0, 5}), 0, 1e-5f);
  SceneObject& other = s->createObject("Other");
  other.setLocalPosition({0, 0, 1});
  other.setParent(&hand, false);  // local pose kept: one metre along the hand's forward
  EXPECT_NEAR(distance(other.position(), Vec3{3, 2, 3}), 0, 1e-5f);
}

}  // namespace
}  // namespace glowplug::test
