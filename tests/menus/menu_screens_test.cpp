// The start-up warning screen and the main menu, run in the real frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "menus/menu_setup.h"
#include "menus/warning.h"
#include "tests/menus/panel_fixture.h"

namespace glowplug {
namespace {

// ---- Warning ------------------------------------------------------------------------------

struct WarningScreen : test::MenuWorld {
  Warning* warning = nullptr;
  std::string log;  // "frame:scene/overlay" after each frame

  // Everything the screen points at has to exist before run(), which moves the scene being built
  // into the engine. The overlay starts inactive, so its first appearance shows up in the log.
  WarningScreen() {
    build("Startup");
    warning = &add<Warning>("Screen");
    warning->scene = "MainMenu1";
    warning->loading = &object("Loading", false);
    run();
    engine.onFrameEnd([this] {
      Scene& s = *engine.scene();
      // Looked up afresh each frame because the scene is replaced while the hook stays. Once the
      // menu is in, find gives null and the entry has no suffix, as in 4:MainMenu1.
      SceneObject* o = s.find("Loading");
      log += (log.empty() ? "" : " ") + std::to_string(engine.time().frameCount) + ":" + s.name();
      if (o) log += o->activeSelf() ? "/shown" : "/hidden";
    });
  }
};

TEST(Warning, PlayShowsTheOverlayForAFrameBeforeTheMenuReplacesTheScene) {
  WarningScreen w;
  w.frames(1);
  // Queued after frame 1, the press is handled in frame 2, whose entry is the first to read shown.
  // Frame 3 still belongs to Startup and the menu appears in frame 4.
  w.engine.queueInput([&] { w.call(*w.warning, "Play"); });
  w.frames(4);
  EXPECT_EQ(w.log, "1:Startup/hidden 2:Startup/shown 3:Startup/shown 4:MainMenu1 5:MainMenu1");
  // Counts calls of the scene factory. A second load of the same name could leave the log
  // unchanged, but it would make this 2.
  EXPECT_EQ(w.loads, 1);
}

TEST(Warning, PlayPressedTwiceInOneFrameLoadsTheMenuOnce) {
  WarningScreen w;
  w.frames(1);
  // Both calls sit in one queued input, so no frame runs between them and the second press comes
  // before the load has replaced the scene.
  w.engine.queueInput([&] {
    w.call(*w.warning, "Play");
    w.call(*w.warning, "Play");
  });
  w.frames(4);
  EXPECT_EQ(w.engine.scene()->name(), "MainMenu1");
  EXPECT_EQ(w.loads, 1);
}

TEST(Warning, LinkButtonsOpenTheirOwnLinks) {
  struct Case {
    std::string op;
    std::string url;
  };
  for (const Case& c : {Case{"DS_Server", "https://chat.example.org/invite/glowplug"},
                        Case{"YouTube", "https://video.example.org/@glowplug"}}) {
    SCOPED_TRACE(c.op);
    // A new world per case starts with an empty list of opened links, so the equality below also
    // shows that the other button's link was not opened.
    WarningScreen w;
    w.frames(1);
    w.call(*w.warning, c.op);
    EXPECT_EQ(w.engine.openedLinks(), std::vector<std::string>{c.url});
    EXPECT_EQ(w.engine.scene()->find("Loading")->activeSelf(), false);
  }
}

TEST(Warning, LinksAreSceneSettings) {
  WarningScreen w;
  w.warning->ChatServerLink = "https://chat.example.org/other";
  w.frames(1);
  w.call(*w.warning, "DS_Server");
  EXPECT_EQ(w.engine.openedLinks(), std::vector<std::string>{"https://chat.example.org/other"});
}

// ---- MenuSetup ----------------------------------------------------------------------------

// The main menu marks the chosen button blue and the others white.
std::string mark(const Image* image) {
  // The blue here is 130, while the settings panels use 168, so the colours are passed in. An
  // image in neither colour reads "other" and fails the comparison.
  return test::mark(image, Color{0, 0, 130, 1}, Color{255, 255, 255, 1});
}

struct MainMenu : test::MenuWorld {
  MenuSetup* menu = nullptr;

  MainMenu() {
    build("MainMenu1");
    menu = &add<MenuSetup>("Menu");
    menu->NameOfLocation1 = "Town";
    menu->NameOfLocation2 = "Cottage";
    menu->LoadingScreen = &object("Loading", false);
    menu->low = &add<Image>("Low");
    menu->good = &add<Image>("Good");
    menu->high = &add<Image>("High");
    menu->fps = &add<Image>("Fps");
    run();
  }
  std::string marks() const {
    return "low=" + mark(menu->low) + " good=" + mark(menu->good) + " high=" + mark(menu->high) +
           " fps=" + mark(menu->fps);
  }
};

TEST(MenuSetup, StartResetsQualityAndFrameRateWhateverWasSetBefore) {
  MainMenu w;
  // Both values are changed before the first frame, so the 2 and 60 expected below can only come
  // from the menu's own start in that frame.
  w.engine.setQualityLevel(0);
  w.engine.targetFrameRate = 30;
  w.frames(1);
  EXPECT_EQ(w.marks(), "low=white good=blue high=white fps=blue");
  EXPECT_EQ(w.engine.qualityLevel(), 2);
  EXPECT_EQ(w.engine.targetFrameRate, 60);
}

TEST(MenuSetup, ButtonPressesSetQualityCapAndMarks) {
  struct Case {
    std::vector<std::string> presses;
    std::string marks;
    int quality;
    int frameRate;
  };
  // Each case begins at level 2 and 60 frames per second. HighFPS flips the cap, 60 to 30 to 60 to
  // 30 over three presses, and leaves the level alone; the quality buttons leave the cap alone, so
  // High then Low ends at 0 and 60.
  const std::vector<Case> cases = {
      {{"HighFPS"}, "low=white good=blue high=white fps=white", 2, 30},
      {{"HighFPS", "HighFPS"}, "low=white good=blue high=white fps=blue", 2, 60},
      {{"HighFPS", "HighFPS", "HighFPS"}, "low=white good=blue high=white fps=white", 2, 30},
      {{"High"}, "low=white good=white high=blue fps=blue", 3, 60},
      {{"High", "Low"}, "low=blue good=white high=white fps=blue", 0, 60},
      {{"Low", "Medium"}, "low=white good=blue high=white fps=blue", 2, 60},
      {{"HighFPS", "High"}, "low=white good=white high=blue fps=white", 3, 30},
  };
  for (const Case& c : cases) {
    MainMenu w;
    // The start has to run before the presses, because it sets level and cap itself and would undo
    // them.
    w.frames(1);
    std::string trace;
    for (const auto& op : c.presses) {
      w.call(*w.menu, op);
      trace += op + " ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(w.marks(), c.marks);
    EXPECT_EQ(w.engine.qualityLevel(), c.quality);
    EXPECT_EQ(w.engine.targetFrameRate, c.frameRate);
  }
}

TEST(MenuSetup, QuitAsksTheApplicationFirstAndLogsQuitSecond) {
  MainMenu w;
  std::vector<std::string> events;
  // Both kinds of event go into one list, which is what lets the test check their order and not
  // just that each happened.
  w.engine.onEvent([&](const Event& e) {
    if (e.type == "quit") events.push_back("quit");
    if (e.type == "log") events.push_back("log:" + e.data["line"].get<std::string>());
  });
  w.frames(1);
  w.call(*w.menu, "QuitTheGame");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(events, (std::vector<std::string>{"quit", "log:Quit"}));
  EXPECT_TRUE(w.engine.quitRequested());
}

TEST(MenuSetup, LoadingALocationAsksForTheLoadThenShowsTheOverlay) {
  struct Case {
    std::string op;
    std::string scene;
  };
  for (const Case& c : {Case{"LoadLocation1", "Town"}, Case{"LoadLocation2", "Cottage"}}) {
    SCOPED_TRACE(c.op);
    MainMenu w;
    w.frames(1);
    w.call(*w.menu, c.op);
    // The fixture notes the pending load at the moment the overlay is activated. "Loading:Town"
    // means the load was asked for first; the opposite order would give "Loading:none".
    EXPECT_EQ(w.activatedWithLoadPending, std::vector<std::string>{"Loading:" + c.scene});
    EXPECT_EQ(w.engine.scene()->name(), "MainMenu1");  // the overlay is drawn once first
    w.frames(1);
    EXPECT_EQ(w.engine.scene()->name(), c.scene);
  }
}

// The menu as scene data writes it: buttons wired to the menu's operations by name.
constexpr const char* kMenuScene = R"({
  "scene": "MainMenu1",
  "objects": [
    {"name": "Menu", "components": [{"type": "MenuSetup", "NameOfLocation1": "Town",
      "NameOfLocation2": "Cottage", "LoadingScreen": "Loading", "low": "Low", "good": "Good",
      "high": "High", "fps": "Fps"}]},
    {"name": "Loading", "active": false},
    {"name": "Low", "components": [{"type": "Image"},
      {"type": "Button", "onClick": ["Menu#MenuSetup.Low"]}]},
    {"name": "Good", "components": [{"type": "Image"}]},
    {"name": "High", "components": [{"type": "Image"}]},
    {"name": "Fps", "components": [{"type": "Image"},
      {"type": "Button", "onClick": ["Menu#MenuSetup.HighFPS"]}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": ["Menu#MenuSetup.LoadLocation2"]}]}
  ]
})";

TEST(MenuSetup, WorksFromSceneData) {
  test::MenuWorld w;
  w.engine.setScene(loadSceneFromText(w.engine, kMenuScene, "main_menu.json", "."));
  w.frames(1);
  Scene& s = *w.engine.scene();
  // Click goes through the button's onClick list, so a misspelt operation in the scene text would
  // surface here. Nothing checks for null: the path must exist and carry a Button.
  auto click = [&](const char* path) { s.find(path)->component<Button>()->Click(); };
  // The menu started at 60 with a blue mark, so this one press gives 30 and white.
  click("Fps");
  click("Low");
  auto* menu = s.find("Menu")->component<MenuSetup>();
  EXPECT_EQ(mark(menu->low), "blue");
  EXPECT_EQ(mark(menu->fps), "white");
  EXPECT_EQ(w.engine.qualityLevel(), 0);
  EXPECT_EQ(w.engine.targetFrameRate, 30);
  click("Play");
  EXPECT_TRUE(s.find("Loading")->activeSelf());
  w.frames(1);
  // Fetched from the engine again, since s and menu belong to the scene that this frame replaced.
  EXPECT_EQ(w.engine.scene()->name(), "Cottage");
}

TEST(MenuSetup, SceneDataCannotSetTheFrameRateFlag) {
  test::MenuWorld w;
  const char* scene = R"({"objects": [{"name": "Menu",
      "components": [{"type": "MenuSetup", "FrameRate": true}]}]})";
  // The flag decides what the first HighFPS press does, so loading must fail with LoadError when
  // scene data names it.
  EXPECT_THROW(loadSceneFromText(w.engine, scene, "main_menu.json", "."), LoadError);
}

}  // namespace
}  // namespace glowplug
