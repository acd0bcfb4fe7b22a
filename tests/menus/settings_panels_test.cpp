// The two in-game settings panels, each in a small location scene run by the real frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_effect.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/terrain.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"
#include "menus/settings_panel.h"
#include "menus/setup.h"
#include "player/mouse.h"
#include "tests/menus/panel_fixture.h"

namespace glowplug {
namespace {

// ---- The "0.0" label format ---------------------------------------------------------------

TEST(SliderLabel, ShowsOneDigitAfterThePointWithHalvesAwayFromZero) {
  // 2.25 is exact in binary, so it is a true half: rounding halves to even would print 2.2 and
  // fail. 0.35f is stored slightly below 0.35 and 999.95f slightly above 999.95, so those two
  // round by their stored value, not by the digits written here.
  struct Case {
    float value;
    const char* text;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {150, "150.0"},
      {2.5f, "2.5"},
      {0, "0.0"},
      {2.25f, "2.3"},       // an exact half goes away from zero
      {-2.25f, "-2.3"},
      {0.04f, "0.0"},
      {-0.04f, "0.0"},      // no "-0.0"
      {0.96f, "1.0"},
      {0.35f, "0.3"},       // the float is just below the half
      {999.95f, "1000.0"},  // the float is just above the half
      {1e7f, "10000000.0"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(formatOneDecimal(c.value), c.text) << c.value;
}

// The panels mark the chosen button blue and the others in their location's white.
std::string mark(const Image* image, Color white) {
  // Shared by both suites below. Each passes its own white, so a button left in the other
  // location's white reads "other".
  return test::mark(image, Color{0, 0, 168, 1}, white);
}

// ---- AirfieldSetup (the town) -------------------------------------------------------------

constexpr Color kTownWhite{243, 243, 71, 1};

struct Town : test::MenuWorld {
  AirfieldSetup* panel = nullptr;
  Mouse* look = nullptr;

  // The panel keeps plain pointers to these objects, so all are made before run() hands the scene
  // over. The starting states agree with the panel's flags: pedals shown and arrows hidden,
  // subtitles on, frame counter hidden.
  Town() {
    build("Town");
    panel = &add<AirfieldSetup>("Settings");
    panel->areSubtitles = true;
    panel->FPS_Counter = &object("FpsCounter", false);
    panel->LoadingScreen = &object("Loading", false);
    panel->AxisPanel1 = &object("Pedals");
    panel->AxisPanel2 = &object("Arrows", false);
    panel->Traffic = &object("Traffic");
    // playerCamera puts the camera and the mouse look on one object and also fills in look, which
    // gives the tests direct access to the sensitivity.
    panel->CharacterCamera = &playerCamera(look);
    panel->Set_Low = &add<Image>("Low");
    panel->Set_Med = &add<Image>("Med");
    panel->Set_High = &add<Image>("High");
    panel->Set_Subtitles = &add<Image>("Subtitles");
    panel->RenderDistText = &add<TextLabel>("RenderText");
    panel->CameraSensitiveText = &add<TextLabel>("SensitiveText");
    panel->SnowRateText = &add<TextLabel>("SnowText");
    panel->TheSubtitleText = &add<TextLabel>("SubtitleLine");
    panel->RenderDistSlider = &slider("RenderSlider", 1000, 150);
    panel->SliderSensitive = &slider("SensitiveSlider", 10, 2.5f);
    panel->SnowRateSlider = &slider("SnowSlider", 100, 30);
    panel->MainTerrain = &add<Terrain>("Terrain");
    panel->Snow = &add<ParticleEffect>("Snowfall");
    run();
  }
  // Always in the order low, medium, high. expectQualityButtons relies on this method and on the
  // member name panel.
  std::string qualityMarks() const {
    return mark(panel->Set_Low, kTownWhite) + " " + mark(panel->Set_Med, kTownWhite) + " " +
           mark(panel->Set_High, kTownWhite);
  }
};

TEST(AirfieldSetup, SlidersDriveLabelsFarClipLookAndSnowEveryFrame) {
  Town w;
  w.frames(1);
  EXPECT_EQ(w.panel->RenderDistText->text(), "150.0");
  EXPECT_EQ(w.panel->CameraSensitiveText->text(), "2.5");
  EXPECT_EQ(w.panel->SnowRateText->text(), "30.0");
  EXPECT_FLOAT_EQ(w.panel->CharacterCamera->farClipPlane, 150);
  EXPECT_FLOAT_EQ(w.look->mousesensitivity, 2.5f);
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverTime, 30);
  // The distance rate follows the same slider: 30 comes with 20.1, which is 0.67 per unit, and 0
  // further down comes with 0.
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverDistance, 20.1f);

  // Moving a slider changes nothing by itself here; the panel picks the value up in the frame that
  // follows.
  w.panel->RenderDistSlider->setValue(400);
  w.panel->SnowRateSlider->setValue(0);
  w.frames(1);
  EXPECT_EQ(w.panel->RenderDistText->text(), "400.0");
  EXPECT_FLOAT_EQ(w.panel->CharacterCamera->farClipPlane, 400);
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverTime, 0);
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverDistance, 0);
}

TEST(AirfieldSetup, ValuesSetElsewhereAreOverwrittenNextFrame) {
  Town w;
  w.frames(1);
  // These stand for any other code writing the same fields. One frame later the slider values are
  // back, so a lasting change has to go through the sliders.
  w.look->mousesensitivity = 800;
  w.panel->CharacterCamera->farClipPlane = 5;
  w.panel->Snow->rateOverDistance = 3;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.look->mousesensitivity, 2.5f);
  EXPECT_FLOAT_EQ(w.panel->CharacterCamera->farClipPlane, 150);
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverDistance, 20.1f);
}

// The town keeps the quality the menu (or an earlier visit) chose, and its buttons show that
// level, whatever marks the scene was drawn with.
TEST(AirfieldSetup, StartKeepsTheQualityInForceAndMarksIt) {
  struct Case {
    int level;
    std::string marks;
  };
  const std::vector<Case> cases = {
      {0, "blue white white"},
      {1, "white white white"},  // a level no button offers: none is marked
      {2, "white blue white"},
      {3, "white white blue"},  // High chosen in the menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Town w;
    // With Med already blue, the cases for levels 0, 1 and 3 pass only if the start repaints it
    // white.
    w.panel->Set_Med->color = Color{0, 0, 168, 1};  // as the scene draws them
    // Set before the first frame, because the panel reads the level when it starts. The second
    // frame shows that later updates leave level and marks alone.
    w.engine.setQualityLevel(c.level);
    w.frames(2);
    EXPECT_EQ(w.engine.qualityLevel(), c.level);
    EXPECT_EQ(w.qualityMarks(), c.marks);
  }
}

TEST(AirfieldSetup, QualityButtonsSetTheLevelAndMarkOnlyTheirOwnButton) {
  test::expectQualityButtons<Town>({{"SetQualityLow", 0, "blue white white"},
                                    {"SetQualityMedium", 2, "white blue white"},
                                    {"SetQualityHigh", 3, "white white blue"}});
}

// Each switch acts from its own starting flag, never from what the scene or engine shows.
TEST(AirfieldSetup, SwitchesFirstAndSecondPress) {
  struct Case {
    std::string op;
    std::function<std::string(Town&)> state;
    test::SwitchStates expected;
  };
  // The path is captured by value because the inner lambda is stored in the table and outlives
  // this call.
  auto activeOf = [](const std::string& path) {
    return [path](Town& w) { return std::string(w.active(path) ? "shown" : "hidden"); };
  };
  // The frame cap shows the rule best: it begins at 30, yet the first press gives 30 again and
  // only the second gives 60. The flag starts as if the high cap were on, so the first press turns
  // it off.
  const std::vector<Case> cases = {
      {"EnableTrafficSys", activeOf("Traffic"), {"shown", "hidden", "shown"}},
      {"EnableFPSCounter", activeOf("FpsCounter"), {"hidden", "shown", "hidden"}},
      {"EnableTrees",
       [](Town& w) {
         return std::string(w.panel->MainTerrain->drawTreesAndFoliage ? "on" : "off");
       },
       {"on", "off", "on"}},
      {"EnableHighFrameCount",
       [](Town& w) { return std::to_string(w.engine.targetFrameRate); },
       {"30", "30", "60"}},
      {"ChangeCarControlls",
       [](Town& w) {
         // Flag and both panels are read together, so a press that changed the flag but swapped
         // only one panel would fail.
         return std::string(w.panel->isArrows ? "arrows" : "pedals") + " " +
                (w.active("Pedals") ? "P" : "-") + (w.active("Arrows") ? "A" : "-");
       },
       {"pedals P-", "arrows -A", "pedals P-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Town w;
    // The first expected value, read after one frame, is still 30: unlike the main menu, this
    // panel does not reset the cap when it starts.
    w.engine.targetFrameRate = 30;  // as the menu may have left it
    test::expectSwitchStates(w, *w.panel, c.op, c.state, c.expected);
  }
}

TEST(AirfieldSetup, SubtitlesOffEmptiesTheLineAtOnceAndOnDoesNotBringItBack) {
  Town w;
  w.frames(1);
  // The line is filled after the first frame, and no frame runs between the press and the check,
  // so the press itself must empty it.
  w.panel->TheSubtitleText->setText("Taxi, to the station please");
  w.call(*w.panel, "SwitchOffSubtitles");
  EXPECT_FALSE(w.panel->areSubtitles);
  EXPECT_EQ(w.panel->TheSubtitleText->text(), "");
  EXPECT_EQ(mark(w.panel->Set_Subtitles, kTownWhite), "white");
  w.frames(1);
  w.call(*w.panel, "SwitchOffSubtitles");
  EXPECT_TRUE(w.panel->areSubtitles);
  // Switching back on restores the flag and the blue mark only. The old text is gone until
  // something sets a new one.
  EXPECT_EQ(w.panel->TheSubtitleText->text(), "");
  EXPECT_EQ(mark(w.panel->Set_Subtitles, kTownWhite), "blue");
}

TEST(AirfieldSetup, QuitToMenuAsksForTheMenuThenShowsTheOverlay) {
  Town w;
  w.frames(1);
  w.call(*w.panel, "QuitToMenu");
  // Here the load is already pending when the overlay is activated. The cottage panel works in the
  // opposite order.
  EXPECT_EQ(w.activatedWithLoadPending, std::vector<std::string>{"Loading:MainMenu1"});
  w.frames(1);
  EXPECT_EQ(w.engine.scene()->name(), "MainMenu1");
}

TEST(AirfieldSetup, QuitFromGameAsksTheApplicationToQuit) {
  Town w;
  w.frames(1);
  w.call(*w.panel, "QuitFromGame");
  EXPECT_TRUE(w.engine.quitRequested());
}

// ---- Setup (the second location) ----------------------------------------------------------

constexpr Color kCottageWhite{255, 225, 73, 1};

struct Cottage : test::MenuWorld {
  Setup* panel = nullptr;
  Mouse* look = nullptr;

  // woodsActive lets a test start with the woods hidden, while the panel's own flag stays at its
  // default.
  explicit Cottage(bool woodsActive = true) {
    build("Cottage");
    panel = &add<Setup>("Settings");
    panel->low = &add<Image>("Low");
    panel->medium = &add<Image>("Medium");
    panel->high = &add<Image>("High");
    panel->UI = {&add<Image>("Map"), &add<Image>("Clock"), &add<Image>("Hint")};
    panel->renderSlider = &slider("RenderSlider", 1000, 150);
    panel->snowSlider = &slider("SnowSlider", 100, 30);
    panel->sliderSensitive = &slider("SensitiveSlider", 10, 2.5f);
    panel->renderText = &add<TextLabel>("RenderText");
    panel->snowText = &add<TextLabel>("SnowText");
    panel->sensitiveText = &add<TextLabel>("SensitiveText");
    panel->MainWoods = &object("Woods", woodsActive);
    panel->FPSmeter = &object("FpsMeter", false);
    panel->Traffic = {&object("Tractor"), &object("Bus")};
    panel->LoadingScreen = &object("Loading", false);
    panel->FPScamera = &playerCamera(look);
    panel->snowSystem = &add<ParticleEffect>("Snowfall");
    // A value no slider holds, so a test can tell whether the panel ever writes the distance rate.
    panel->snowSystem->rateOverDistance = 5;
    run();
  }
  std::string qualityMarks() const {
    return mark(panel->low, kCottageWhite) + " " + mark(panel->medium, kCottageWhite) + " " +
           mark(panel->high, kCottageWhite);
  }
  // One letter per image, read from the component's enabled state and not from the object's active
  // state, since that is what EnableUI changes.
  std::string images() const {
    std::string s;
    for (const Image* i : panel->UI) s += i->enabled() ? "E" : "-";
    return s;
  }
};

TEST(Setup, StartSetsMediumQuality) {
  Cottage w;
  // Changed before the first frame, so the 2 below comes from the panel's start. The town panel
  // would have kept the 0.
  w.engine.setQualityLevel(0);
  w.frames(1);
  EXPECT_EQ(w.engine.qualityLevel(), 2);
  EXPECT_EQ(w.qualityMarks(), "white blue white");
}

TEST(Setup, QualityButtonsSetTheLevelAndMarkOnlyTheirOwnButton) {
  // The same check as for the town, with this panel's operation names and its own white.
  test::expectQualityButtons<Cottage>({{"Low", 0, "blue white white"},
                                       {"Medium", 2, "white blue white"},
                                       {"High", 3, "white white blue"}});
}

TEST(Setup, SlidersDriveLabelsFarClipLookAndSnowButNotTheDistanceRate) {
  Cottage w;
  w.frames(1);
  // Overwritten by the slider's 2.5 in the next frame, which shows that the sensitivity is written
  // every frame and not just at the start.
  w.look->mousesensitivity = 800;
  w.frames(1);
  EXPECT_EQ(w.panel->renderText->text(), "150.0");
  EXPECT_EQ(w.panel->sensitiveText->text(), "2.5");
  EXPECT_EQ(w.panel->snowText->text(), "30.0");
  EXPECT_FLOAT_EQ(w.panel->FPScamera->farClipPlane, 150);
  EXPECT_FLOAT_EQ(w.look->mousesensitivity, 2.5f);
  EXPECT_FLOAT_EQ(w.panel->snowSystem->rateOverTime, 30);
  // Still the 5 given in the constructor after two frames: this panel drives only the rate over
  // time, whereas the town's slider sets both.
  EXPECT_FLOAT_EQ(w.panel->snowSystem->rateOverDistance, 5);
}

TEST(Setup, SwitchesFirstAndSecondPress) {
  struct Case {
    std::string op;
    bool woodsActive;
    std::function<std::string(Cottage&)> state;
    test::SwitchStates expected;
  };
  // One letter per path, so a press that switches just one of several objects shows up as "A-" or
  // "-A". The list is captured by value because the returned lambda outlives this call.
  auto activeOf = [](std::vector<std::string> paths) {
    return [paths](Cottage& w) {
      std::string s;
      for (const auto& p : paths) s += w.active(p) ? "A" : "-";
      return s;
    };
  };
  // With the woods hidden at first, the states run "-", "A", "-": the first press shows them and
  // the second hides them. With the woods shown at first, that same first press changes nothing
  // visible.
  const std::vector<Case> cases = {
      // The first press sets the woods active, visible or not already.
      {"EnableWoods", true, activeOf({"Woods"}), {"A", "A", "-"}},
      {"EnableWoods", false, activeOf({"Woods"}), {"-", "A", "-"}},
      {"EnableUI", true, [](Cottage& w) { return w.images(); }, {"EEE", "---", "EEE"}},
      {"EnableTraffic", true, activeOf({"Tractor", "Bus"}), {"AA", "--", "AA"}},
      {"EnableFPSmeter", true, activeOf({"FpsMeter"}), {"-", "A", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // A fresh scene per case, so each switch's flag is at its starting value for the first press.
    Cottage w(c.woodsActive);
    test::expectSwitchStates(w, *w.panel, c.op, c.state, c.expected);
  }
}

TEST(Setup, ExitToMenuShowsTheOverlayThenAsksForTheMenu) {
  Cottage w;
  w.frames(1);
  w.call(*w.panel, "ExitToMenu");
  // "none" means no load was pending when the overlay came up. The next check finds the request
  // made by the end of the same call, before any frame has run.
  EXPECT_EQ(w.activatedWithLoadPending, std::vector<std::string>{"Loading:none"});
  EXPECT_EQ(w.engine.pendingLoad().value_or("none"), "MainMenu1");
  w.frames(1);
  EXPECT_EQ(w.engine.scene()->name(), "MainMenu1");
}

TEST(Setup, ExutFromTheGameAsksTheApplicationToQuit) {
  Cottage w;
  w.frames(1);
  w.call(*w.panel, "ExutFromTheGame");
  // The quit is only a request that the engine records, so the test carries on and can read it.
  EXPECT_TRUE(w.engine.quitRequested());
}

}  // namespace
}  // namespace glowplug
