// The runner end to end, in-process: a tiny data folder of two scenes and a broken one, scripts
// run through runCommandLine, and the printed lines and exit codes checked whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/runner.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;

// A component with something to press, draw, load, log and quit, so scripts can see each
// command's effect in its fields.
class Gadget : public Component {
  GLOWPLUG_COMPONENT(Gadget)

 public:
  float speed = 1;
  std::string nextScene;
  int presses = 0;
  // The three -1 defaults lie outside what Draw can store: value() and the two ranges below yield
  // nothing under 0. A script that prints -1 has therefore seen a Gadget that was not drawn yet.
  // The describe test also expects these defaults.
  float drawnValue = -1;
  int drawnInt = -1;
  float drawnFloat = -1;
  int lastPointer = 0;

  void Press() { ++presses; }
  // The order of the three draws matters: queued random values are handed out one by one, so the
  // first queued number lands in drawnValue, the second in drawnInt and the third in drawnFloat.
  void Draw() {
    drawnValue = engine().random().value();
    // Integer arguments pick the whole-number range here and the float literals on the next line
    // pick the other one, so one Draw exercises three kinds of draw.
    drawnInt = engine().random().range(0, 10);
    drawnFloat = engine().random().range(2.0f, 4.0f);
  }
  // The scene does not change during this call. The current scene stays live for the rest of the
  // frame and the new one appears in the next.
  void Next() { engine().loadScene(nextScene); }
  // The count is part of the line so that a logged "hello 1" also proves that an earlier press had
  // already reached the gadget.
  void Say() { engine().log("hello " + std::to_string(presses)); }
  void Quit() { engine().quit(); }
  void onPointerDown(const PointerEvent& e) override { lastPointer = e.pointerId; }

  // A field given to `hidden` can still be printed, watched and expected by scripts; describe
  // marks it "(private)". The order of registration is the order describe lists, so moving a line
  // here changes the text that test expects.
  static void reflect(Reflector<Gadget>& r) {
    r.field("speed", &Gadget::speed)
        .field("nextScene", &Gadget::nextScene)
        .hidden("presses", &Gadget::presses)
        .hidden("drawnValue", &Gadget::drawnValue)
        .hidden("drawnInt", &Gadget::drawnInt)
        .hidden("drawnFloat", &Gadget::drawnFloat)
        .hidden("lastPointer", &Gadget::lastPointer);
    // These names are what `call` in a script and "onClick" in scene data refer to, as in
    // Gadget#Gadget.Press. Renaming one breaks the scenes and scripts in the tests, not just the
    // describe output.
    r.op<&Gadget::Press>("Press")
        .op<&Gadget::Draw>("Draw")
        .op<&Gadget::Next>("Next")
        .op<&Gadget::Say>("Say")
        .op<&Gadget::Quit>("Quit");
  }
};

// Many tests depend on this layout. Play covers x 0 to 100 and y 0 to 50, so its middle is [50,
// 25]; Volume runs from x 200 to 300, so x 275 stands for 0.75. Spare is switched off, to show
// that scripts can still read and write an inactive object.
constexpr const char* kFirstScene = R"({
  "objects": [
    {"name": "Menu", "children": [
      {"name": "Play", "components": [
        {"type": "Button", "rect": [0, 0, 100, 50], "onClick": ["Gadget#Gadget.Press"]}]},
      {"name": "Volume", "components": [{"type": "Slider", "rect": [200, 0, 100, 20]}]}
    ]},
    {"name": "Gadget", "position": [1, 2, 3], "tag": "Player",
     "components": [{"type": "Gadget", "speed": 0.68, "nextScene": "Second"}]},
    {"name": "Spare", "active": false, "components": [{"type": "Gadget", "speed": 9}]}
  ]
})";

// The speed of 2 differs from both speeds in the first scene, so printing it tells which scene is
// live. No object here is called Gadget, so paths that start with that name stop resolving after
// the switch.
constexpr const char* kSecondScene = R"({
  "objects": [{"name": "Other", "components": [{"type": "Gadget", "speed": 2, "nextScene": "First"}]}]
})";

using Result = test::RunResult;

// gtest builds a fresh fixture for each test, so the registry and the data folder start anew every
// time. Several runs inside one test share both, and a file written for one run is still there for
// the next.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes(registry_);
    // Gadget has to be registered before any scene is read, since scene files name component types
    // as text. "Gizmo" is deliberately left out of the registry, and that is what makes
    // broken.json fail.
    registry_.add<Gadget>();
    // Broken is listed here so that a script can ask for it by name and so that `validate` without
    // names comes across it. The failure then lies in the scene's content, not in finding the
    // scene.
    write("build.json", R"({"scenes": [{"name": "First", "file": "first.json"},
                                       {"name": "Second", "file": "second.json"},
                                       {"name": "Broken", "file": "broken.json"}]})");
    write("first.json", kFirstScene);
    write("second.json", kSecondScene);
    write("broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Gizmo"}]}]})");
  }
  void write(const std::string& name, const std::string& text) { data_.write(name, text); }

  // `run` and `validate` read this test's data folder unless told another.
  Result run(std::vector<std::string> args) {
    // args must hold at least the command word, since args[0] is read unchecked. `describe` and
    // unknown commands are passed on as they are, without a data folder.
    const bool readsScenes = args[0] == "run" || args[0] == "validate";
    if (readsScenes && std::find(args.begin(), args.end(), "--data") == args.end()) {
      args.push_back("--data");
      args.push_back(dir_.string());
    }
    return test::runInProcess(args, registry_);
  }

  // Runs the first scene with `script`; `extra` are more `run` arguments.
  Result runScript(const std::string& script, std::vector<std::string> extra = {}) {
    // Each call overwrites the same file, so scriptPath() names the latest script only. Error
    // texts begin with that path and a line number counted from 1.
    write("test.script", script);
    std::vector<std::string> args = {"run", "--script", scriptPath(), "--hour", "12"};
    // The extra arguments come after the fixed ones, and run() may still add --data behind them.
    // The hour is pinned to 12 for every script run, whatever the clock says.
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
  }
  std::string scriptPath() const { return (dir_ / "test.script").string(); }

  Registry registry_;
  // data_ must stay declared above dir_: members are initialised in order of declaration, and dir_
  // is a reference bound to the path that data_ holds.
  test::TempDataDir data_{"glowplug_runner"};
  const fs::path& dir_ = data_.path();
};

TEST_F(Runner, PrintShowsEachKindOfTarget) {
  // The targets fall into three kinds: a component's field after '#', a property of the object
  // itself after '.', and bare words about the whole run such as scene or fps.
  Result r = runScript(
      "at 1.5 print Gadget#Gadget.speed\n"
      "at 1.5 print *#Gadget.presses\n"
      "at 1.5 print Gadget.position\n"
      "at 1.5 print Gadget.rotation\n"
      "at 1.5 print Spare.active\n"
      "at 1.5 print Menu/Play.activeInHierarchy\n"
      "at 1.5 print Gadget.tag\n"
      "at 1.5 print Gadget.layer\n"
      "at 1.5 print scene\n"
      "at 1.5 print fps\n"
      "at 1.5 print time\n"
      "at 1.5 print log\n"
      "at 1.5 print render\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  // The stamp at the start has three decimals, while the value after '=' is written as JSON. That
  // is why a float of one shows as 1.0, the integer layer as 0 and text in quotes.
  EXPECT_EQ(r.out,
            "1.500 Gadget#Gadget.speed = 0.68\n"
            "1.500 *#Gadget.presses = 0\n"
            "1.500 Gadget.position = [1.0,2.0,3.0]\n"
            "1.500 Gadget.rotation = [0.0,0.0,0.0]\n"
            "1.500 Spare.active = false\n"
            "1.500 Menu/Play.activeInHierarchy = true\n"
            "1.500 Gadget.tag = \"Player\"\n"
            "1.500 Gadget.layer = 0\n"
            "1.500 scene = \"First\"\n"
            "1.500 fps = 60\n"
            "1.500 time = 1.5\n"
            "1.500 log = []\n"
            "1.500 render = {\"ambientIntensity\":1.0,\"fog\":false,\"fogColor\":[0.5,0.5,0.5,1.0],"
            "\"fogDensity\":0.01,\"reflectionIntensity\":1.0}\n");
}

TEST_F(Runner, ExpectFailuresArePrintedAndEndTheRunWithOne) {
  Result pass = runScript(
      "at 0.1 expect Gadget#Gadget.speed == 0.68\n"
      "at 0.1 expect Gadget#Gadget.speed < 1\n"
      "at 0.1 expect Gadget#Gadget.speed != 1\n"
      "at 0.1 expect scene == \"First\"\n"
      "at 0.1 expect Gadget.position == [1, 2, 3]\n");
  EXPECT_EQ(pass.code, 0) << pass.err;
  EXPECT_EQ(pass.out, "");

  // The third expect holds, so it prints nothing and is not counted; the total on stderr is 2 out
  // of 3.
  Result fail = runScript(
      "at 0.1 expect Gadget#Gadget.speed > 1\n"
      "at 0.2 expect Spare.active == true\n"
      "at 0.3 expect *#Gadget.presses == 0\n");
  EXPECT_EQ(fail.code, 1);
  EXPECT_EQ(fail.out,
            "0.100 EXPECT FAILED: Gadget#Gadget.speed > 1 (seen 0.68)\n"
            "0.200 EXPECT FAILED: Spare.active == true (seen false)\n");
  EXPECT_EQ(fail.err, "2 expectation(s) failed\n");
}

// The tolerance is inclusive: 0.7 is 0.02 away from 0.68, so 0.02 passes and 0.019 does not. Lists
// are compared element by element, so 2 against 2.1 passes with 0.1. Lists of different length
// fail however wide the tolerance, and so does text against a number.
TEST_F(Runner, NearComparesWithinTheTolerance) {
  struct Case {
    const char* expect;
    bool holds;
  };
  // The first case allows no difference at all. The field is a float, which cannot hold 0.68
  // exactly, so it only passes if the comparison does not see the float's rounding.
  const Case cases[] = {
      {"Gadget#Gadget.speed ~= 0.68 0", true},
      {"Gadget#Gadget.speed ~= 0.7 0.02", true},
      {"Gadget#Gadget.speed ~= 0.7 0.019", false},
      {"Gadget.position ~= [1, 2.1, 3] 0.1", true},
      {"Gadget.position ~= [1, 2.2, 3] 0.1", false},
      {"Gadget.position ~= [1, 2] 5", false},
      {"Gadget.tag ~= 1 100", false},
  };
  for (const Case& c : cases) {
    Result r = runScript(std::string("at 0 expect ") + c.expect + "\n");
    // Checking for exactly 1 keeps a failed comparison apart from a line that could not be parsed
    // or run, which would end with 2.
    EXPECT_EQ(r.code, c.holds ? 0 : 1) << c.expect << "\n" << r.out << r.err;
  }
}

TEST_F(Runner, VerboseReportsPassingExpects) {
  Result r = runScript("at 0.5 expect Gadget#Gadget.speed ~= 0.7 0.05\n", {"--verbose"});
  EXPECT_EQ(r.out, "0.500 expect ok: Gadget#Gadget.speed ~= 0.7 0.05\n");
}

TEST_F(Runner, EveryRepeatsFromTimeZeroToTheEnd) {
  Result r = runScript("every 0.5 print time\n", {"--seconds", "1.6"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.017 time = 0.016667\n"
            "0.500 time = 0.5\n"
            "1.000 time = 1.0\n"
            "1.500 time = 1.5\n");
}

TEST_F(Runner, SetWritesPublicFieldsThroughTheRegistry) {
  // Each print comes right after its set at the same time, so it also shows that commands due in
  // one frame run in the order written and see each other's effects.
  Result r = runScript(
      "at 0.1 set *#Gadget.speed 3\n"
      "at 0.1 print *#Gadget.speed\n"
      "at 0.2 set Spare#Gadget.nextScene \"Elsewhere\"\n"
      "at 0.2 print Spare#Gadget.nextScene\n"
      "at 0.3 set Menu/Volume#Slider.value 7\n"
      "at 0.3 print Menu/Volume#Slider.value\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 *#Gadget.speed = 3.0\n"
            "0.200 Spare#Gadget.nextScene = \"Elsewhere\"\n"
            "0.300 Menu/Volume#Slider.value = 1.0\n");  // the slider clamps into its range
}

// A script may start an object switched on or off, as scene data's "active" does; the object's
// children follow it, and an object that is not there stops the run.
TEST_F(Runner, SetSwitchesAnObjectOnAndOffAsSceneDataWould) {
  Result r = runScript(
      "at 0.1 set Menu.active false\n"
      "at 0.1 print Menu.active\n"
      "at 0.1 print Menu/Volume.activeInHierarchy\n"
      "at 0.2 set Menu.active true\n"
      "at 0.2 print Menu/Volume.activeInHierarchy\n"
      "at 0.3 set Nowhere.active true\n");
  // The output of the commands before the failing line is kept even though the run ends with 2.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out,
            "0.100 Menu.active = false\n"
            "0.100 Menu/Volume.activeInHierarchy = false\n"
            "0.200 Menu/Volume.activeInHierarchy = true\n");
  // rfind with position 0 tests whether the text starts with the given prefix. Only the path, the
  // line number and the command are pinned; the wording of the reason after them is left open.
  EXPECT_EQ(r.err.rfind(scriptPath() + ":6: at 0.3 set Nowhere.active true: ", 0), 0u) << r.err;
}

TEST_F(Runner, ABadValueForAFieldStopsTheRunWithItsLine) {
  Result r =
      runScript("at 0.1 print time\nat 0.2 set Gadget#Gadget.speed \"fast\"\nat 0.3 print time\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "0.100 time = 0.1\n");
  EXPECT_EQ(
      r.err.rfind(scriptPath() + ":2: at 0.2 set Gadget#Gadget.speed \"fast\": Gadget.speed:", 0),
      0u)
      << r.err;
}

TEST_F(Runner, PressAndTouchesReachTheButton) {
  // A click takes a touch down and a touch up on the same button. Pointer 4 does both at the
  // middle of Play and raises the count from 1 to 2; pointer 5 ends elsewhere and leaves it at 2.
  // The final `press *` finds the scene's only button.
  Result r = runScript(
      "at 0.1 press Menu/Play\n"
      "at 0.1 print Gadget#Gadget.presses\n"
      "at 0.2 touch down 4 50 25\n"
      "at 0.3 touch up 4 50 25\n"
      "at 0.3 print Gadget#Gadget.presses\n"
      "at 0.4 touch down 5 50 25\n"
      "at 0.5 touch up 5 500 500\n"  // lifted off the button: no click
      "at 0.5 print Gadget#Gadget.presses\n"
      "at 0.6 touch down 6 999 999 Gadget\n"  // straight to an object, no hit-testing
      "at 0.6 print Gadget#Gadget.lastPointer\n"
      "at 0.7 press *\n"
      "at 0.7 print Gadget#Gadget.presses\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 Gadget#Gadget.presses = 1\n"
            "0.300 Gadget#Gadget.presses = 2\n"
            "0.500 Gadget#Gadget.presses = 2\n"
            "0.600 Gadget#Gadget.lastPointer = 6\n"
            "0.700 Gadget#Gadget.presses = 3\n");
}

// `press` and `tap` meet the screen as a finger does: the topmost widget at the button's middle
// takes the touch. A label that lets touches through does not stop them; a widget lying over the
// button does, and the command fails naming it.
TEST_F(Runner, PressAndTapTouchTheButtonThroughTheHitTest) {
  // This replaces the shared first scene before anything is run. Caption spans x 150 to 350 and so
  // lies over Glazed; Lid spans 350 to 550 and lies over Buried; Open is under neither. Both
  // covers come later in the file than the buttons, which places them on top.
  write("first.json", R"({"objects": [
    {"name": "Menu", "children": [
      {"name": "Open", "components": [
        {"type": "Button", "rect": [0, 0, 100, 50], "onClick": ["Gadget#Gadget.Press"]}]},
      {"name": "Glazed", "components": [
        {"type": "Button", "rect": [200, 0, 100, 50], "onClick": ["Gadget#Gadget.Press"]}]},
      {"name": "Buried", "components": [
        {"type": "Button", "rect": [400, 0, 100, 50], "onClick": ["Gadget#Gadget.Press"]}]}]},
    {"name": "Caption", "components": [
      {"type": "TextLabel", "rect": [150, 0, 200, 50], "raycastTarget": false}]},
    {"name": "Lid", "components": [{"type": "Image", "rect": [350, 0, 200, 50]}]},
    {"name": "Gadget", "components": [{"type": "Gadget"}]}
  ]})");
  const std::string reachable =
      "at 0.1 press Menu/Open\n"
      "at 0.2 press Menu/Glazed\n"
      "at 0.3 tap Menu/Open\n"
      "at 0.3 print Gadget#Gadget.presses\n";
  Result ok = runScript(reachable);
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.out, "0.300 Gadget#Gadget.presses = 3\n");

  // The loop variable is a std::string, not a const char*, so that the + below joins text.
  for (const std::string verb : {"press", "tap"}) {
    Result covered = runScript(reachable + "at 0.4 " + verb + " Menu/Buried\n");
    EXPECT_EQ(covered.code, 2) << verb;
    EXPECT_EQ(covered.err, scriptPath() + ":5: at 0.4 " + verb +
                               " Menu/Buried: a touch at the middle of Menu/Buried [450, 25] "
                               "lands on Lid, which covers it\n");
  }
}

TEST_F(Runner, SliderFollowsTheScriptFingerUntilLifted) {
  // On a slider from x 200 to 300, the last touch at x 300 means the full value of 1.0. If the
  // script's own finger still held the slider, the value would stay at 0.25.
  Result r = runScript(
      "at 0.1 slider Menu/Volume 0.75\n"
      "at 0.1 print Menu/Volume#Slider.value\n"
      "at 0.2 slider Menu/Volume 0.25\n"
      "at 0.2 print Menu/Volume#Slider.value\n"
      "at 0.3 slider Menu/Volume up\n"
      "at 0.4 touch down 1 300 10\n"  // the slider is free again: a new finger takes it
      "at 0.4 print Menu/Volume#Slider.value\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 Menu/Volume#Slider.value = 0.75\n"
            "0.200 Menu/Volume#Slider.value = 0.25\n"
            "0.400 Menu/Volume#Slider.value = 1.0\n");
}

// A finger put on the slider, moved and lifted within one frame leaves the slider where it
// lifted, as a quick flick does: the slider follows the finger before it lets go.
TEST_F(Runner, ASliderSetAndLiftedInOneFrameMovesFirst) {
  // The second print, a few frames later, checks that the slider also stays at 0.75 once the
  // finger has gone.
  const Result r = runScript(
      "at 0.1 slider Menu/Volume 0.75\n"
      "at 0.1 slider Menu/Volume up\n"
      "at 0.1 print Menu/Volume#Slider.value\n"
      "at 0.2 print Menu/Volume#Slider.value\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 Menu/Volume#Slider.value = 0.75\n"
            "0.200 Menu/Volume#Slider.value = 0.75\n");
}

// A queued number is the result itself, not a fraction of the range, and is fitted to the draw
// that takes it. 7.9 becomes 7 for the integer draw, and 9 is cut to 4.0 in the range 2 to 4. In
// the second round 3 becomes 1.0, -5 becomes 0 and 1 becomes 2.0.
TEST_F(Runner, QueuedRandomValuesAreWhatTheNextDrawsReturn) {
  Result r = runScript(
      "at 0.1 random 0.25 7.9 9\n"
      "at 0.1 call Gadget#Gadget Draw\n"
      "at 0.1 print Gadget#Gadget.drawnValue\n"
      "at 0.1 print Gadget#Gadget.drawnInt\n"
      "at 0.1 print Gadget#Gadget.drawnFloat\n"
      "at 0.2 random 3 -5 1\n"
      "at 0.2 call Gadget#Gadget Draw\n"
      "at 0.2 print Gadget#Gadget.drawnValue\n"
      "at 0.2 print Gadget#Gadget.drawnInt\n"
      "at 0.2 print Gadget#Gadget.drawnFloat\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 Gadget#Gadget.drawnValue = 0.25\n"
            "0.100 Gadget#Gadget.drawnInt = 7\n"
            "0.100 Gadget#Gadget.drawnFloat = 4.0\n"
            "0.200 Gadget#Gadget.drawnValue = 1.0\n"
            "0.200 Gadget#Gadget.drawnInt = 0\n"
            "0.200 Gadget#Gadget.drawnFloat = 2.0\n");
}

TEST_F(Runner, TheSeedMakesDrawsRepeatable) {
  const std::string script =
      "at 0.1 call Gadget#Gadget Draw\nat 0.1 print Gadget#Gadget.drawnValue\n";
  // Seed 7 is run twice to show that the draw repeats, and seed 8 once to show that the seed has
  // an effect at all; a constant result would pass the first check alone.
  Result a = runScript(script, {"--seed", "7"});
  Result b = runScript(script, {"--seed", "7"});
  Result c = runScript(script, {"--seed", "8"});
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST_F(Runner, AMissingPathStopsTheRunAtOnceNamingTheLine) {
  // The print written after the failing press is due in the same frame, yet it must not appear:
  // the run stops at the command, not at the end of its frame.
  Result r = runScript(
      "at 0.1 print time\n"
      "at 0.2 press Menu/Nothing\n"
      "at 0.2 print time\n"
      "at 0.3 print time\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "0.100 time = 0.1\n");
  EXPECT_EQ(r.err,
            scriptPath() +
                ":2: at 0.2 press Menu/Nothing: no object \"Menu/Nothing\" in scene \"First\"\n");

  // Here the object exists but carries only a Button, so the message names the missing component
  // instead of the path.
  Result noComponent = runScript("at 0.2 call Menu/Play#Gadget Press\n");
  EXPECT_EQ(noComponent.code, 2);
  EXPECT_EQ(noComponent.err,
            scriptPath() +
                ":1: at 0.2 call Menu/Play#Gadget Press: object \"Menu/Play\" has no Gadget\n");
}

TEST_F(Runner, ParseErrorsStopTheRunBeforeItStarts) {
  // --events gives the empty output its meaning, since a run that had started would print a
  // scene_loaded line for frame 0. Both bad lines are reported together, so the parser carries on
  // after the first error.
  Result r = runScript("at 0.1 print time\nat 0.2 explode\nat x quit\n", {"--events"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");  // not even the scene load
  EXPECT_EQ(r.err,
            scriptPath() + ":2: unknown command 'explode'\n" + scriptPath() + ":3: bad time 'x'\n");
}

TEST_F(Runner, SceneLoadsAreFollowed) {
  // The scene is changed once by the component and once by the script's own `load`, and both take
  // the same route. The speed of 2.0 shows that the objects were replaced too, not only the
  // scene's name.
  Result r = runScript(
      "at 0.1 call Gadget#Gadget Next\n"
      "at 0.1 print scene\n"
      "at 0.2 print scene\n"
      "at 0.2 print *#Gadget.speed\n"
      "at 0.3 load First\n"
      "at 0.4 print scene\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.100 scene = \"First\"\n"  // a load takes effect at the next frame
            "0.200 scene = \"Second\"\n"
            "0.200 *#Gadget.speed = 2.0\n"
            "0.400 scene = \"First\"\n");
}

TEST_F(Runner, ASceneThatFailsToLoadLaterEndsTheRunWithItsProblems) {
  // Broken is in the build list, so the command itself is accepted and the failure shows when the
  // scene is read. The print at 0.5 is never reached.
  Result r = runScript("at 0.1 load Broken\nat 0.5 print time\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("broken.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("unknown component type \"Gizmo\""), std::string::npos) << r.err;

  // The same scene as the starting scene fails with the same message, with no script involved.
  Result start = run({"run", "Broken", "--frames", "1"});
  EXPECT_EQ(start.code, 2);
  EXPECT_NE(start.err.find("unknown component type \"Gizmo\""), std::string::npos) << start.err;
}

// The script's last command at 5 seconds would keep the run going, but the quit at 0.5 wins. The
// rest of that frame is still completed: the script's print comes first and the watch adds its own
// line after it.
TEST_F(Runner, AQuitRequestEndsTheRunAfterThatFrame) {
  Result r = runScript("at 0.5 call Gadget#Gadget Quit\nat 0.5 print time\nat 5 print time\n",
                       {"--watch", "time"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The watch prints every frame; the last line is the quit frame's.
  EXPECT_NE(r.out.find("0.500 time = 0.5\n0.500 time = 0.5\n"), std::string::npos) << r.out;
  // 17 is the length of the expected last line including its newline; the 18 below is the same for
  // its longer text. Change the number together with the text.
  EXPECT_EQ(r.out.substr(r.out.size() - 17), "0.500 time = 0.5\n");

  Result command = runScript("at 0.25 quit\n", {"--watch", "time", "--seconds", "3"});
  EXPECT_EQ(command.out.substr(command.out.size() - 18), "0.250 time = 0.25\n");
}

// Headless runs draw nothing: screenshots are skipped with one note (they print nothing, so a
// script's output is the same with a window and without), a look at the pixels is an error that
// names the line and says where pictures are drawn.
TEST_F(Runner, HeadlessRunsSkipScreenshotsAndHaveNoPixels) {
  // The note carries the line number of the first screenshot only; the second is skipped without a
  // word, and the run still ends with 0.
  Result shot = runScript("at 0.5 screenshot menu\nat 0.75 screenshot town\nat 1 print time\n");
  EXPECT_EQ(shot.code, 0) << shot.err;
  EXPECT_EQ(shot.out, "1.000 time = 1.0\n");
  EXPECT_EQ(shot.err, scriptPath() + ":1: screenshots skipped: headless runs draw nothing\n");

  Result pixels = runScript("at 0.5 print pixels[0,0,10,10].luma\n");
  EXPECT_EQ(pixels.code, 2);
  EXPECT_NE(pixels.err.find("test.script:1: at 0.5 print pixels[0,0,10,10].luma: pixels need a "
                            "picture: headless runs draw nothing (run it with glowplug-play)"),
            std::string::npos)
      << pixels.err;
}

// Without options, a script runs until one frame after its last `at`: 0.5 is frame 30, so the run
// ends with frame 31 at 0.516667. An `every` does not count towards the length, and a script with
// nothing else gets the default of 10 seconds, as does a run with no script.
TEST_F(Runner, RunLengthFollowsTheOptionsAndTheScript) {
  struct Case {
    const char* script;
    std::vector<std::string> args;
    const char* lastLine;
  };
  const Case cases[] = {
      {"", {"--frames", "3"}, "0.050 time = 0.05\n"},
      {"", {"--seconds", "0.1"}, "0.100 time = 0.1\n"},
      {"at 0.5 print scene\nevery 0.1 print fps\n", {}, "0.517 time = 0.516667\n"},
      {"every 1 print fps\n", {}, "10.000 time = 10.0\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The time changes in every frame, so watching it makes the last line of output the time of
    // the last frame.
    args.insert(args.end(), {"--watch", "time"});
    Result r = runScript(c.script, args);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string last = c.lastLine;
    // This has to stop the test before the subtraction below: the sizes are unsigned, so output
    // shorter than the expected line would wrap round and make substr throw.
    ASSERT_GE(r.out.size(), last.size());
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << c.script;
  }
  Result noScript = run({"run", "--watch", "time"});
  EXPECT_EQ(noScript.out.substr(noScript.out.size() - 19), "10.000 time = 10.0\n");
}

// One CSV line a frame, numbered as the frames run, and what the run prints is the same with it
// as without; a file that cannot be written stops the run before its first frame.
TEST_F(Runner, FrameTimesAreWrittenOneLineAFrameAndChangeNothingPrinted) {
  const std::string csv = (dir_ / "frames.csv").string();
  Result plain = runScript("", {"--frames", "4", "--watch", "time"});
  Result timed = runScript("", {"--frames", "4", "--watch", "time", "--frame-times", csv});
  EXPECT_EQ(timed.code, 0) << timed.err;
  EXPECT_EQ(timed.out, plain.out);
  std::ifstream in(csv);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One header line and four frames make five lines.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "frame,time,load_us,start_us,physics_us,input_us,hooks_us,delayed_us,total_us");
  // The measured times differ from run to run, so only the shape is checked. With the header at
  // index 0, the index of a line equals its frame number, and 8 commas mean 9 columns, as many as
  // the header has.
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), std::to_string(i)) << lines[i];
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 8) << lines[i];
  }
  Result refused =
      runScript("", {"--frames", "4", "--frame-times", (dir_ / "no/such/dir/f.csv").string()});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("--frame-times"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");
}

TEST_F(Runner, EventsArePrintedOneJsonObjectALine) {
  Result r = runScript(
      "at 0.1 press Menu/Play\n"
      "at 0.1 call Gadget#Gadget Say\n"
      "at 0.2 call Gadget#Gadget Next\n"
      "at 0.3 quit\n",
      {"--events"});
  EXPECT_EQ(r.code, 0) << r.err;
  // At 60 frames a second, 0.1 is frame 6 and 0.2 is frame 12. The load asked for in frame 12
  // happens in frame 13, at 0.216667, which is rounded to 0.217. "hello 1" shows that the click
  // had been counted before the call in the same frame.
  EXPECT_EQ(r.out,
            "{\"t\":0.0,\"frame\":0,\"type\":\"scene_loaded\",\"scene\":\"First\"}\n"
            "{\"t\":0.1,\"frame\":6,\"type\":\"button_clicked\",\"object\":\"Menu/Play\"}\n"
            "{\"t\":0.1,\"frame\":6,\"type\":\"log\",\"line\":\"hello 1\"}\n"
            "{\"t\":0.217,\"frame\":13,\"type\":\"scene_loaded\",\"scene\":\"Second\"}\n"
            "{\"t\":0.3,\"frame\":18,\"type\":\"quit\"}\n");
}

TEST_F(Runner, WatchPrintsChangesAndWaitsForItsObject) {
  // A watch prints the first value it sees and after that only changes. Other exists only in the
  // second scene, so its watch stays silent until that scene arrives in frame 25, at 0.417. From
  // then on the watch on Gadget has no object and prints nothing.
  Result r = runScript(
      "at 0.1 press Menu/Play\n"
      "at 0.3 press Menu/Play\n"
      "at 0.4 call Gadget#Gadget Next\n"
      "at 0.5 print scene\n",
      {"--watch", "Gadget#Gadget.presses", "--watch", "Other#Gadget.speed"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.017 Gadget#Gadget.presses = 0\n"
            "0.100 Gadget#Gadget.presses = 1\n"
            "0.300 Gadget#Gadget.presses = 2\n"
            "0.417 Other#Gadget.speed = 2.0\n"
            "0.500 scene = \"Second\"\n");

  // A missing object is waited for, but a field that the component type does not have is an error
  // at once, since no later scene could supply it.
  Result bad = run({"run", "--watch", "Gadget#Gadget.nope"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.err, "--watch Gadget#Gadget.nope: Gadget has no field 'nope'\n");
}

TEST_F(Runner, AdsSettingsReachTheSimulatedService) {
  // Only the parse and the setting are checked here: the advertising components that react to
  // them are tested with their subsystem.
  Result r =
      runScript("at 0.1 ads failLoad true\nat 0.1 ads result SKIPPED\nat 0.1 ads loadDelay 0\n");
  EXPECT_EQ(r.code, 0) << r.err;
}

// The cases are two lengths at once, an hour out of range, an unknown command, an unreadable
// script and a scene that is not in the build list. run() supplies a good data folder to the `run`
// cases, so the folder is not what they fail on.
TEST_F(Runner, BadArgumentsExitWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "--frames", "3", "--seconds", "1"},
        std::vector<std::string>{"run", "--hour", "25"}, std::vector<std::string>{"fly"},
        std::vector<std::string>{"run", "--script", "/nonexistent/x.script"},
        std::vector<std::string>{"run", "Nowhere"}}) {
    Result r = run(args);
    // The "fly" case has a single argument, so args[1] may be read only after the size check.
    EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err, "");
  }
  // Passing --data here keeps run() from adding the test's own folder, so the missing one is
  // really used.
  Result missingData = run({"run", "--data", (dir_ / "none").string()});
  EXPECT_EQ(missingData.code, 2);
  EXPECT_NE(missingData.err.find("cannot read the build list"), std::string::npos)
      << missingData.err;
}

TEST_F(Runner, ValidateReportsEachSceneAndEveryProblem) {
  // Without names, every scene in the build list is checked. The broken one does not hide the
  // results of the others; their "ok" lines still go to stdout while its problem goes to stderr.
  Result all = run({"validate"});
  EXPECT_EQ(all.code, 2);
  EXPECT_EQ(all.out, "ok First\nok Second\n");
  EXPECT_NE(all.err.find("unknown component type \"Gizmo\""), std::string::npos) << all.err;

  // With names, only those scenes are checked, and in the order given, not that of the build list.
  Result good = run({"validate", "Second", "First"});
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.out, "ok Second\nok First\n");
}

TEST_F(Runner, DescribeListsFieldsWithDefaultsAndOperations) {
  Result one = run({"describe", "Gadget"});
  EXPECT_EQ(one.code, 0);
  // `enabled` is listed although Gadget does not register it itself. The defaults match the
  // initialisers in the class, so changing one there changes this text.
  EXPECT_EQ(one.out,
            "Gadget\n"
            "  fields:\n"
            "    enabled: bool = true\n"
            "    speed: float = 1.0\n"
            "    nextScene: string = \"\"\n"
            "    presses: int = 0 (private)\n"
            "    drawnValue: float = -1.0 (private)\n"
            "    drawnInt: int = -1 (private)\n"
            "    drawnFloat: float = -1.0 (private)\n"
            "    lastPointer: int = 0 (private)\n"
            "  operations:\n"
            "    Press\n    Draw\n    Next\n    Say\n    Quit\n");

  Result all = run({"describe"});
  EXPECT_EQ(all.code, 0);
  // The newline at the front of the searched text makes sure the name starts a line of its own and
  // is not the tail of a longer type name.
  EXPECT_NE(all.out.find("\nButton\n  fields:\n    enabled: bool = true\n"), std::string::npos);
  EXPECT_NE(all.out.find("\nGadget\n"), std::string::npos);

  Result unknown = run({"describe", "Gizmo"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "unknown component type 'Gizmo' (glowplug describe lists them all)\n");
}

// The real executable, as a user runs it.
TEST_F(Runner, TheBinaryValidatesABrokenSceneFile) {
  // The rect is a number where the scenes above give a list of four. The file is not in the build
  // list, so the command below passes its path instead of a scene name.
  write(
      "bad.json",
      "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Button\", \"rect\": 5}]}]}");
  // popen hands over only the standard output of the command, so 2>&1 is needed to catch the error
  // text as well. --data is written out because this run does not go through run().
  const std::string command = std::string(GLOWPLUG_BINARY) + " validate " +
                              (dir_ / "bad.json").string() + " --data " + dir_.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  // pclose waits for the program to end and returns its wait status, not its exit code.
  // WEXITSTATUS has a meaning only if the program ended normally, hence the assertion between the
  // two.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("bad.json"), std::string::npos) << output;
  // The problem is located by its place in the JSON: the first object, its first component, the
  // key rect, with indices counted from 0.
  EXPECT_NE(output.find("/objects/0/components/0/rect"), std::string::npos) << output;
  EXPECT_EQ(output.find("ok "), std::string::npos) << output;
}

}  // namespace
}  // namespace glowplug
