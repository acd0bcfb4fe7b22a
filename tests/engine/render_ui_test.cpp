// Rendering data and UI widgets: the registered types and their defaults, the video player's
// restarts, text events, and the pointer-driven widgets (button, slider, touch area, axis
// button, joystick) fed through the engine's pointer routing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "tests/support/fields.h"
#include "tests/support/probe.h"

namespace glowplug {
namespace {

using test::NoReferences;

TEST(EngineTypes, DefaultsAsSceneDataSeesThem) {
  struct Case {
    const char* type;
    const char* field;
    nlohmann::json value;
  };
  // Values written with a decimal point become JSON floats, which is what selects the tolerance
  // branch in the loop.
  const std::vector<Case> cases = {
      {"AudioSource", "volume", 1.0},
      {"AudioSource", "pitch", 1.0},
      {"AudioSource", "playOnAwake", true},
      {"AudioSource", "loop", false},
      {"Renderer", "materials", nlohmann::json::array()},
      {"Light", "intensity", 1.0},
      {"Light", "range", 10.0},
      {"Light", "spotAngle", 30.0},
      {"Light", "kind", "Point"},
      {"Camera", "fieldOfView", 60.0},
      {"Camera", "nearClipPlane", 0.3},
      {"Camera", "farClipPlane", 1000.0},
      {"ParticleEffect", "playOnAwake", true},
      {"Terrain", "drawTreesAndFoliage", true},
      {"VideoPlayer", "playOnAwake", true},
      {"Image", "sprite", ""},
      {"TextLabel", "text", ""},
      {"Button", "interactable", true},
      {"Button", "onClick", nlohmann::json::array()},
      {"Slider", "minValue", 0.0},
      {"Slider", "maxValue", 1.0},
      {"Slider", "value", 0.0},
      {"Slider", "wholeNumbers", false},
      {"TouchArea", "raycastTarget", true},
      {"AxisButton", "value", 1.0},
      {"Joystick", "horizontalAxis", "Horizontal"},
      {"Joystick", "verticalAxis", "Vertical"},
      {"Joystick", "radius", 100.0},
  };
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& o = scene->createObject("O");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const TypeInfo* type = world.registry.find(c.type);
    // A failed ASSERT leaves the test at once, so the lookups below never go through a null
    // pointer.
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr);
    // Each row adds a fresh component to the same object and reads it untouched, so the value is
    // the default.
    const nlohmann::json got = field->get(scene->addComponent(o, *type));
    // A float field holding 0.3 is not equal to the double 0.3, so floats get a tolerance.
    // Booleans, strings and arrays must match exactly.
    if (c.value.is_number_float()) {
      EXPECT_NEAR(got.get<double>(), c.value.get<double>(), 1e-6);
    } else {
      EXPECT_EQ(got, c.value);
    }
  }
}

TEST(EngineTypes, WiredOperationsExist) {
  test::TestWorld world;
  // Action lists refer to operations by these names, so renaming one would break the scene data
  // wired to it.
  const std::vector<std::pair<const char*, const char*>> ops = {
      {"AudioSource", "Play"},    {"AudioSource", "Stop"}, {"ParticleEffect", "Play"},
      {"ParticleEffect", "Stop"}, {"VideoPlayer", "Play"}, {"VideoPlayer", "Stop"},
      {"Button", "Click"},
  };
  for (const auto& [type, op] : ops) {
    ASSERT_NE(world.registry.find(type), nullptr) << type;
    EXPECT_NE(world.registry.find(type)->op(op), nullptr) << type << "." << op;
  }
}

TEST(Material, KeywordsToggleAndAreShared) {
  Material glass("Glass");
  EXPECT_FALSE(glass.isKeywordEnabled("_EMISSION"));
  glass.enableKeyword("_EMISSION");
  // Enabling twice and disabling once must leave the keyword off, so keywords behave as a set and
  // not as a counter.
  glass.enableKeyword("_EMISSION");
  EXPECT_TRUE(glass.isKeywordEnabled("_EMISSION"));
  glass.disableKeyword("_EMISSION");
  glass.disableKeyword("_OTHER");  // not enabled: nothing happens
  EXPECT_FALSE(glass.isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(glass.kind(), "Material");
}

// ---- Video ----

TEST(VideoPlayer, StartsFromTheBeginningOnEachActivation) {
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& screen = scene->createObject("Screen");
  auto& player = world.add<VideoPlayer>(*scene, screen);
  // addAsset takes ownership and returns the base type, hence the cast. The player's clip is a
  // plain pointer into the scene, which has to outlive its use.
  auto& channel = static_cast<VideoClip&>(
      scene->addAsset(std::make_unique<VideoClip>("Channel", 30.0, "channel.mp4")));
  player.clip = &channel;
  world.engine.setScene(std::move(scene));
  world.frames(1);
  // The first frame starts playback without a call to Play, because playOnAwake defaults to true.
  EXPECT_EQ(player.restartCount(), 1);
  EXPECT_TRUE(player.isPlaying());

  world.frames(30);
  // Thirty more frames add up to half a second, which fits a step of 1/60 second with the starting
  // frame adding nothing.
  EXPECT_NEAR(player.time(), 0.5, 1e-9);
  screen.setActive(true);  // already active: no restart
  EXPECT_EQ(player.restartCount(), 1);

  screen.setActive(false);
  EXPECT_FALSE(player.isPlaying());
  screen.setActive(true);
  // The restart happens inside setActive; no frame runs between the call and this check.
  EXPECT_EQ(player.restartCount(), 2);
  EXPECT_DOUBLE_EQ(player.time(), 0.0);

  // Play rewinds even while the clip is already running, so it counts as another restart.
  player.Play();
  EXPECT_EQ(player.restartCount(), 3);
  player.Stop();
  EXPECT_FALSE(player.isPlaying());

  player.clip = nullptr;  // nothing to show: no start
  player.Play();
  EXPECT_EQ(player.restartCount(), 3);
}

TEST(ParticleEffect, EmitsWhileActiveWhenPlayingOnAwake) {
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& tap = scene->createObject("Tap");
  auto& water = world.add<ParticleEffect>(*scene, tap);
  world.engine.setScene(std::move(scene));
  world.frames(1);
  EXPECT_TRUE(water.isPlaying());
  water.Stop();
  EXPECT_FALSE(water.isPlaying());
  tap.setActive(false);
  water.Play();  // inactive: nothing
  EXPECT_FALSE(water.isPlaying());
  // Activation starts the effect again although Stop was called earlier; an explicit stop does not
  // outlast a deactivation.
  tap.setActive(true);
  EXPECT_TRUE(water.isPlaying());
}

// ---- Text ----

TEST(TextLabel, SettingTextThroughSceneDataGoesThroughSetText) {
  test::TestWorld world;
  auto scene = world.newScene();
  SceneObject& o = scene->createObject("Balance");
  auto& label = world.add<TextLabel>(*scene, o);
  NoReferences none;
  world.registry.find("TextLabel")->field("text")->set(label, "0", none);  // while loading
  std::vector<std::string> events;
  // The listener is attached before the scene starts, so an event sent at startup for the loaded
  // "0" would appear as Balance=0 and fail the test.
  world.engine.onEvent([&](const Event& e) {
    if (e.type == "text_changed")
      events.push_back(e.data["object"].get<std::string>() + "=" +
                       e.data["text"].get<std::string>());
  });
  world.engine.setScene(std::move(scene));
  world.frames(1);

  // Writing the field on a running scene must raise the same event as setText. It also makes "5"
  // the current text, so the next call changes nothing.
  world.registry.find("TextLabel")->field("text")->set(label, "5", none);
  label.setText("5");  // unchanged: no event
  label.setText("6");
  EXPECT_EQ(label.text(), "6");
  EXPECT_EQ(events, (std::vector<std::string>{"Balance=5", "Balance=6"}));
}

// ---- Pointer-driven widgets ----

// A screen of widgets; each test adds what it needs, then starts the scene.
struct ScreenWorld {
  // Members are built in declaration order, so world must come before building and engine, which
  // are both initialised from it.
  test::TestWorld world;
  std::unique_ptr<Scene> building = world.newScene();
  Engine& engine = world.engine;

  // Usable only before start(), which gives the scene away and leaves building null. The returned
  // reference stays valid, since the widget itself does not move.
  template <class T>
  T& widget(const std::string& name, Rect rect) {
    SceneObject& o = building->createObject(name);
    T& w = world.add<T>(*building, o);
    w.rect = rect;
    return w;
  }
  test::Probe& counter(const std::string& label) {
    auto& p = world.probe(*building, building->createObject(label), label);
    // Without this, per-frame entries would fill the log alongside the pings.
    p.logFrames = false;
    return p;
  }
  void start() {
    // Everything must be wired by now. The frame run here is number 1, so the first inFrame action
    // happens in frame 2, which explains the numbers in the expected pings.
    engine.setScene(std::move(building));
    world.frames(1);
  }
  // Runs `action` in the next frame's input phase, then that frame.
  void inFrame(std::function<void()> action) {
    // The action has run by the time inFrame returns, so callers may capture locals by reference.
    engine.queueInput(std::move(action));
    world.frames(1);
  }
  std::string pings() const {
    std::string out;
    for (const auto& e : world.log.entries) {
      // Keeps only Ping entries, such as "A:Ping@3", and joins them with spaces in the order they
      // were logged.
      if (e.find(":Ping@") != std::string::npos) out += (out.empty() ? "" : " ") + e;
    }
    return out;
  }
};

void wire(ActionList& list, test::Probe& target) {
  // Looks the operation up by name in the probe's type, so each firing of the list leaves one Ping
  // in the log.
  list.add(target, *target.type().op("Ping"));
}

// A click needs the down and the up on the same button, and the up inside its rect.
TEST(Button, ClicksOnlyWhenDownAndUpHitTheSameButton) {
  struct Step {
    enum Kind { Down, Move, Up, Deactivate, Activate } kind;
    // Deactivate and Activate steps leave this at its default and never read it.
    Vec2 at{};
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string clicks;  // Ping entries of the two counters
  };
  // A covers x from 0 to 100 and B from 200 to 300, so x = 150 falls in the gap between them.
  const Vec2 onA{50, 50}, onB{250, 50}, nowhere{150, 50};
  // Each step takes one frame, starting at frame 2. A tap goes down in 2 and up in 3, giving
  // A:Ping@3; the slide with two moves ends in frame 5.
  const std::vector<Case> cases = {
      {"tap", {{Step::Down, onA}, {Step::Up, onA}}, "A:Ping@3"},
      {"slide off and lift", {{Step::Down, onA}, {Step::Move, nowhere}, {Step::Up, nowhere}}, ""},
      {"slide off and back",
       {{Step::Down, onA}, {Step::Move, onB}, {Step::Move, onA}, {Step::Up, onA}},
       "A:Ping@5"},
      {"down on A, up on B", {{Step::Down, onA}, {Step::Move, onB}, {Step::Up, onB}}, ""},
      {"down on nothing, up on A", {{Step::Down, nowhere}, {Step::Up, onA}}, ""},
      {"A vanishes under the finger",
       {{Step::Down, onA}, {Step::Deactivate}, {Step::Activate}, {Step::Up, onA}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case restarts the frame count and leaves no press behind from the case
    // before.
    ScreenWorld s;
    auto& a = s.widget<Button>("A", {0, 0, 100, 100});
    auto& b = s.widget<Button>("B", {200, 0, 100, 100});
    wire(a.onClick, s.counter("A"));
    wire(b.onClick, s.counter("B"));
    s.start();
    for (const Step& step : c.steps) {
      s.inFrame([&] {
        switch (step.kind) {
          case Step::Down:
            s.engine.pointerDown(0, step.at, nullptr);
            break;
          case Step::Move:
            s.engine.pointerMove(0, step.at);
            break;
          case Step::Up:
            s.engine.pointerUp(0, step.at);
            break;
          case Step::Deactivate:
            // Deactivation must drop the press. Otherwise the later up inside A would complete a
            // click that its disappearance had interrupted.
            a.object().setActive(false);
            break;
          case Step::Activate:
            a.object().setActive(true);
            break;
        }
      });
    }
    EXPECT_EQ(s.pings(), c.clicks);
  }
}

TEST(Button, NotInteractableIgnoresTapsAndClick) {
  ScreenWorld s;
  auto& a = s.widget<Button>("A", {0, 0, 100, 100});
  wire(a.onClick, s.counter("A"));
  a.interactable = false;
  s.start();
  s.inFrame([&] { s.engine.pointerDown(0, {50, 50}, nullptr); });
  s.inFrame([&] { s.engine.pointerUp(0, {50, 50}); });
  // The direct call respects interactable too, not just the pointer path.
  a.Click();
  EXPECT_EQ(s.pings(), "");
  a.interactable = true;
  a.Click();
  // Frames 1 to 3 were used by the start, the down and the up. Click runs outside a frame, so it
  // logs the latest number, 3.
  EXPECT_EQ(s.pings(), "A:Ping@3");
}

TEST(Slider, FollowsTheHoldingPointerUntilItLifts) {
  ScreenWorld s;
  auto& slider = s.widget<Slider>("Pedal", {100, 0, 200, 50});
  wire(slider.onValueChanged, s.counter("Changed"));
  s.start();

  // The value jumps to the press point at once: the bar starts at 100 and is 200 wide, so x = 150
  // gives 50 / 200 = 0.25.
  s.inFrame([&] { s.engine.pointerDown(3, {150, 25}, nullptr); });
  EXPECT_TRUE(slider.held());
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  s.inFrame([&] { s.engine.pointerMove(3, {250, 60}); });  // off the rect vertically: still held
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  // Far past the right end the fraction would be 4, so it is clamped to 1.
  s.inFrame([&] { s.engine.pointerMove(3, {900, 25}); });
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  s.inFrame([&] { s.engine.pointerMove(4, {100, 25}); });  // another finger: ignored
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  s.world.frames(3);  // no movement: no further changes
  s.inFrame([&] { s.engine.pointerUp(3, {200, 25}); });
  EXPECT_FALSE(slider.held());
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);  // lifting does not move it
  // After the lift the same pointer no longer owns the slider, so its moves are ignored.
  s.inFrame([&] { s.engine.pointerMove(3, {100, 25}); });
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  // Three pings for three real changes: the idle frames, the other finger and the lift raise none.
  EXPECT_EQ(s.pings(), "Changed:Ping@2 Changed:Ping@3 Changed:Ping@4");
}

TEST(Slider, TheMouseDragsItToo) {
  ScreenWorld s;
  auto& slider = s.widget<Slider>("Sensitivity", {0, 0, 100, 20});
  slider.minValue = 1;
  slider.maxValue = 11;
  slider.wholeNumbers = true;
  s.start();
  // The mouse uses pointer id -1, so a negative id must be able to hold a widget. At x = 52 of 100
  // the raw value is 1 + 0.52 * 10 = 6.2.
  s.inFrame([&] { s.engine.pointerDown(-1, {52, 10}, nullptr); });
  EXPECT_FLOAT_EQ(slider.value(), 6.0f);  // 6.2 rounded
  s.inFrame([&] { s.engine.pointerMove(-1, {88, 10}); });
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);  // 9.8 rounded
  s.inFrame([&] { s.engine.pointerUp(-1, {88, 10}); });
  EXPECT_FALSE(slider.held());
}

TEST(Slider, ScreenPointForLandsOnThatValue) {
  ScreenWorld s;
  auto& slider = s.widget<Slider>("Distance", {40, 10, 400, 30});
  slider.minValue = 100;
  slider.maxValue = 1100;
  s.start();
  for (float v : {100.0f, 350.0f, 600.0f, 1100.0f}) {
    SCOPED_TRACE(v);
    // The reverse of the drag mapping. For 350 the fraction is 250 / 1000, so x is 40 + 0.25 * 400
    // = 140; y is the middle of the bar, 10 + 15 = 25.
    const Vec2 p = slider.screenPointFor(v);
    EXPECT_FLOAT_EQ(p.y, 25.0f);
    // The lowest and highest values map to the ends of the bar, where a press must still land on
    // the slider.
    s.inFrame([&] { s.engine.pointerDown(1, p, nullptr); });
    s.inFrame([&] { s.engine.pointerUp(1, p); });
    EXPECT_NEAR(slider.value(), v, 1e-3);
  }
}

TEST(Slider, SetValueClampsIntoTheRange) {
  ScreenWorld s;
  auto& slider = s.widget<Slider>("S", {0, 0, 10, 10});
  slider.minValue = -1;
  slider.maxValue = 2;
  s.start();
  // Calls from code are limited to the range just as drags are: 5 becomes 2 and -3 becomes -1.
  slider.setValue(5);
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  slider.setValue(-3);
  EXPECT_FLOAT_EQ(slider.value(), -1.0f);
}

// Records the pointer hooks that reach its object, as "down:id@x,y" and "up:id@x,y".
class PointerRecorder : public Component {
  GLOWPLUG_COMPONENT(PointerRecorder)

 public:
  std::vector<std::string> entries;
  static void reflect(Reflector<PointerRecorder>&) {}
  void onPointerDown(const PointerEvent& e) override { record("down", e); }
  void onPointerUp(const PointerEvent& e) override { record("up", e); }

 private:
  // Positions are cut to whole numbers for the text, so a difference of less than one pixel would
  // not show.
  void record(const char* what, const PointerEvent& e) {
    entries.push_back(std::string(what) + ":" + std::to_string(e.pointerId) + "@" +
                      std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(static_cast<int>(e.position.y)));
  }
};

TEST(TouchArea, MakesItsObjectAPointerTarget) {
  ScreenWorld s;
  // This type exists only in this test, so it is registered before any component of it is added.
  s.world.registry.add<PointerRecorder>();
  auto& area = s.widget<TouchArea>("Look", {0, 0, 960, 1080});
  // The recorder sits on the same object as the touch area, and that is how the events reach it.
  auto& look = s.world.add<PointerRecorder>(*s.building, area.object());
  SceneObject& bare = s.building->createObject("NoArea");
  auto& unseen = s.world.add<PointerRecorder>(*s.building, bare);
  s.start();

  s.inFrame([&] { s.engine.pointerDown(2, {100, 200}, nullptr); });
  s.inFrame([&] { s.engine.pointerUp(2, {1500, 200}); });  // up off the area still reaches it
  s.inFrame([&] { s.engine.pointerDown(3, {1500, 200}, nullptr); });  // outside: nobody
  // This lift is inside the area, but its down was not, so nothing is delivered. An up follows its
  // down, not its own position.
  s.inFrame([&] { s.engine.pointerUp(3, {100, 200}); });
  EXPECT_EQ(look.entries, (std::vector<std::string>{"down:2@100,200", "up:2@1500,200"}));
  EXPECT_TRUE(unseen.entries.empty());

  // Takes effect at once: the hit test on the next line finds nothing without another frame.
  area.raycastTarget = false;
  EXPECT_EQ(s.engine.hitTest({100, 100}), nullptr);
}

TEST(AxisButton, HoldsItsAxisWhilePressed) {
  ScreenWorld s;
  auto& left = s.widget<AxisButton>("Left", {0, 0, 100, 100});
  auto& right = s.widget<AxisButton>("Right", {200, 0, 100, 100});
  // Only the left button is changed; the right one keeps the default value of 1. Both drive the
  // same axis, in opposite directions.
  left.value = -1;
  s.start();
  const Input& input = s.engine.input();
  s.inFrame([&] { s.engine.pointerDown(0, {50, 50}, nullptr); });
  EXPECT_FLOAT_EQ(input.axis("CarSteeringAxis"), -1.0f);
  // Unlike a button click, the hold does not depend on where the pointer is; only the lift or a
  // deactivation ends it.
  s.inFrame([&] { s.engine.pointerMove(0, {500, 500}); });  // wandering off keeps it held
  EXPECT_FLOAT_EQ(input.axis("CarSteeringAxis"), -1.0f);
  s.inFrame([&] { s.engine.pointerUp(0, {500, 500}); });
  EXPECT_FLOAT_EQ(input.axis("CarSteeringAxis"), 0.0f);

  s.inFrame([&] { s.engine.pointerDown(1, {250, 50}, nullptr); });
  EXPECT_FLOAT_EQ(input.axis("CarSteeringAxis"), 1.0f);
  // No up event arrives in this case, so the deactivation itself has to clear the axis, or the car
  // would keep steering.
  right.object().setActive(false);  // the layout switched under the finger
  EXPECT_FLOAT_EQ(input.axis("CarSteeringAxis"), 0.0f);
  EXPECT_FALSE(right.held());
}

TEST(Joystick, FeedsTheOffsetFromTheDownPointOverTheRadius) {
  struct Case {
    Vec2 offset;
    Vec2 axes;
  };
  // Offsets are divided by the default radius of 100, so 50 gives 0.5. (300, 400) becomes (3, 4)
  // with length 5 and is scaled back to (0.6, 0.8), keeping its direction. The sign of y carries
  // through unchanged.
  const std::vector<Case> cases = {
      {{50, 0}, {0.5f, 0}},       {{0, -100}, {0, -1}},
      {{300, 400}, {0.6f, 0.8f}},  // beyond the rim: kept on the unit circle
      {{-30, 40}, {-0.3f, 0.4f}}, {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
    ScreenWorld s;
    auto& stick = s.widget<Joystick>("Stick", {0, 0, 400, 400});
    s.start();
    const Input& input = s.engine.input();
    const Vec2 down{200, 200};
    s.inFrame([&] { s.engine.pointerDown(7, down, nullptr); });
    // The down point is the centre of the stick, so pressing without moving gives zero.
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
    // The largest offset leaves the widget's rect, and the stick must still follow the pointer
    // that holds it.
    s.inFrame([&] { s.engine.pointerMove(7, down + c.offset); });
    EXPECT_NEAR(input.axis("Horizontal"), c.axes.x, 1e-6);
    EXPECT_NEAR(input.axis("Vertical"), c.axes.y, 1e-6);
    s.inFrame([&] { s.engine.pointerUp(7, down + c.offset); });
    EXPECT_FALSE(stick.held());
    // Letting go returns both axes to zero, even when the stick was at the rim.
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
  }
}

TEST(Joystick, IgnoresASecondFinger) {
  ScreenWorld s;
  auto& stick = s.widget<Joystick>("Stick", {0, 0, 400, 400});
  // Set before the scene starts. The check on "Horizontal" at the end confirms that the default
  // axis is no longer driven.
  stick.horizontalAxis = "LookX";
  s.start();
  s.inFrame([&] { s.engine.pointerDown(1, {100, 100}, nullptr); });
  // The second finger lands on the same stick while the first holds it. It must not move the
  // centre, and its lift must not release the stick.
  s.inFrame([&] { s.engine.pointerDown(2, {300, 300}, nullptr); });
  s.inFrame([&] { s.engine.pointerUp(2, {300, 300}); });
  EXPECT_TRUE(stick.held());
  s.inFrame([&] { s.engine.pointerMove(1, {150, 100}); });
  // Measured from the first finger's down point: (150 - 100) / 100 = 0.5. That point is not the
  // middle of the rect, so a centre fixed there would give a different value.
  EXPECT_FLOAT_EQ(s.engine.input().axis("LookX"), 0.5f);
  EXPECT_FLOAT_EQ(s.engine.input().axis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace glowplug
