// The two in-game settings panels, each in a small location scene run by the real frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_effect.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/terrain.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "game/game_types.h"
#include "menus/airfield_setup.h"
#include "menus/settings_panel.h"
#include "menus/setup.h"
#include "player/mouse.h"

namespace glowplug {
namespace {

// ---- The "0.0" label format ---------------------------------------------------------------

TEST(SliderLabel, ShowsOneDigitAfterThePointWithHalvesAwayFromZero) {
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

// ---- Shared scene pieces ------------------------------------------------------------------

struct World {
  Registry registry = makeRegistry();
  Engine engine{registry, [](Engine& e, const std::string& name) {
                  return std::make_unique<Scene>(e, name);
                }};
  std::unique_ptr<Scene> building;
  // The pending load at each moment an object was activated, "none" when there was none.
  std::vector<std::string> activatedWithLoadPending;

  World() {
    engine.onEvent([this](const Event& e) {
      if (e.type == "object_activated") {
        activatedWithLoadPending.push_back(e.data["object"].get<std::string>() + ":" +
                                           engine.pendingLoad().value_or("none"));
      }
    });
  }
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }
  SceneObject& object(const std::string& name, bool active = true) {
    SceneObject& o = building->createObject(name);
    o.setActive(active);
    return o;
  }
  template <class T>
  T& add(const std::string& name, bool active = true) {
    return building->add<T>(object(name, active), *registry.find(T::kTypeName));
  }
  Slider& slider(const std::string& name, float max, float value) {
    Slider& s = add<Slider>(name);
    s.maxValue = max;
    s.setValue(value);
    return s;
  }
  Camera& playerCamera(Mouse*& look) {
    SceneObject& o = object("PlayerCamera");
    Camera& camera = building->add<Camera>(o, *registry.find("Camera"));
    look = &building->add<Mouse>(o, *registry.find("Mouse"));
    return camera;
  }
  void run() { engine.setScene(std::move(building)); }
  void call(Component& c, const std::string& op) { c.type().op(op)->call(c); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  bool active(const std::string& path) const { return engine.scene()->find(path)->activeSelf(); }
};

std::string mark(const Image* image, Color notChosen) {
  if (image->color == Color{0, 0, 168, 1}) return "blue";
  if (image->color == notChosen) return "white";
  return "other";
}

// ---- AirfieldSetup (the town) -------------------------------------------------------------

constexpr Color kTownWhite{243, 243, 71, 1};

struct Town : World {
  AirfieldSetup* panel = nullptr;
  Mouse* look = nullptr;

  Town() {
    building = std::make_unique<Scene>(engine, "Town");
    panel = &add<AirfieldSetup>("Settings");
    panel->areSubtitles = true;
    panel->FPS_Counter = &object("FpsCounter", false);
    panel->LoadingScreen = &object("Loading", false);
    panel->AxisPanel1 = &object("Pedals");
    panel->AxisPanel2 = &object("Arrows", false);
    panel->Traffic = &object("Traffic");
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
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverDistance, 20.1f);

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
  w.look->mousesensitivity = 800;
  w.panel->CharacterCamera->farClipPlane = 5;
  w.panel->Snow->rateOverDistance = 3;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.look->mousesensitivity, 2.5f);
  EXPECT_FLOAT_EQ(w.panel->CharacterCamera->farClipPlane, 150);
  EXPECT_FLOAT_EQ(w.panel->Snow->rateOverDistance, 20.1f);
}

TEST(AirfieldSetup, StartLeavesQualityAndButtonsAsTheSceneHadThem) {
  Town w;
  w.engine.setQualityLevel(1);
  w.frames(2);
  EXPECT_EQ(w.engine.qualityLevel(), 1);
  EXPECT_EQ(w.qualityMarks(), "other other other");
}

TEST(AirfieldSetup, QualityButtonsSetTheLevelAndMarkOnlyTheirOwnButton) {
  struct Case {
    std::string op;
    int level;
    std::string marks;
  };
  for (const Case& c : {Case{"SetQualityLow", 0, "blue white white"},
                        Case{"SetQualityMedium", 2, "white blue white"},
                        Case{"SetQualityHigh", 3, "white white blue"}}) {
    SCOPED_TRACE(c.op);
    Town w;
    w.frames(1);
    w.call(*w.panel, c.op);
    EXPECT_EQ(w.engine.qualityLevel(), c.level);
    EXPECT_EQ(w.qualityMarks(), c.marks);
  }
}

// Each switch acts from its own starting flag, never from what the scene or engine shows.
TEST(AirfieldSetup, SwitchesFirstAndSecondPress) {
  struct Case {
    std::string op;
    std::function<std::string(Town&)> state;
    std::string before, afterOne, afterTwo;
  };
  auto activeOf = [](const std::string& path) {
    return [path](Town& w) { return std::string(w.active(path) ? "shown" : "hidden"); };
  };
  const std::vector<Case> cases = {
      {"EnableTrafficSys", activeOf("Traffic"), "shown", "hidden", "shown"},
      {"EnableFPSCounter", activeOf("FpsCounter"), "hidden", "shown", "hidden"},
      {"EnableTrees",
       [](Town& w) {
         return std::string(w.panel->MainTerrain->drawTreesAndFoliage ? "on" : "off");
       },
       "on", "off", "on"},
      {"EnableHighFrameCount", [](Town& w) { return std::to_string(w.engine.targetFrameRate); },
       "30", "30", "60"},
      {"ChangeCarControlls",
       [](Town& w) {
         return std::string(w.panel->isArrows ? "arrows" : "pedals") + " " +
                (w.active("Pedals") ? "P" : "-") + (w.active("Arrows") ? "A" : "-");
       },
       "pedals P-", "arrows -A", "pedals P-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Town w;
    w.engine.targetFrameRate = 30;  // as the menu may have left it
    w.frames(1);
    EXPECT_EQ(c.state(w), c.before);
    w.call(*w.panel, c.op);
    EXPECT_EQ(c.state(w), c.afterOne);
    w.frames(1);
    w.call(*w.panel, c.op);
    EXPECT_EQ(c.state(w), c.afterTwo);
  }
}

TEST(AirfieldSetup, SubtitlesOffEmptiesTheLineAtOnceAndOnDoesNotBringItBack) {
  Town w;
  w.frames(1);
  w.panel->TheSubtitleText->setText("Taxi, to the station please");
  w.call(*w.panel, "SwitchOffSubtitles");
  EXPECT_FALSE(w.panel->areSubtitles);
  EXPECT_EQ(w.panel->TheSubtitleText->text(), "");
  EXPECT_EQ(mark(w.panel->Set_Subtitles, kTownWhite), "white");
  w.frames(1);
  w.call(*w.panel, "SwitchOffSubtitles");
  EXPECT_TRUE(w.panel->areSubtitles);
  EXPECT_EQ(w.panel->TheSubtitleText->text(), "");
  EXPECT_EQ(mark(w.panel->Set_Subtitles, kTownWhite), "blue");
}

TEST(AirfieldSetup, QuitToMenuAsksForTheMenuThenShowsTheOverlay) {
  Town w;
  w.frames(1);
  w.call(*w.panel, "QuitToMenu");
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

struct Cottage : World {
  Setup* panel = nullptr;
  Mouse* look = nullptr;

  explicit Cottage(bool woodsActive = true) {
    building = std::make_unique<Scene>(engine, "Cottage");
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
    panel->snowSystem->rateOverDistance = 5;
    run();
  }
  std::string qualityMarks() const {
    return mark(panel->low, kCottageWhite) + " " + mark(panel->medium, kCottageWhite) + " " +
           mark(panel->high, kCottageWhite);
  }
  std::string images() const {
    std::string s;
    for (const Image* i : panel->UI) s += i->enabled() ? "E" : "-";
    return s;
  }
};

TEST(Setup, StartSetsMediumQuality) {
  Cottage w;
  w.engine.setQualityLevel(0);
  w.frames(1);
  EXPECT_EQ(w.engine.qualityLevel(), 2);
  EXPECT_EQ(w.qualityMarks(), "white blue white");
}

TEST(Setup, QualityButtonsSetTheLevelAndMarkOnlyTheirOwnButton) {
  struct Case {
    std::string op;
    int level;
    std::string marks;
  };
  for (const Case& c : {Case{"Low", 0, "blue white white"}, Case{"Medium", 2, "white blue white"},
                        Case{"High", 3, "white white blue"}}) {
    SCOPED_TRACE(c.op);
    Cottage w;
    w.frames(1);
    w.call(*w.panel, c.op);
    EXPECT_EQ(w.engine.qualityLevel(), c.level);
    EXPECT_EQ(w.qualityMarks(), c.marks);
  }
}

TEST(Setup, SlidersDriveLabelsFarClipLookAndSnowButNotTheDistanceRate) {
  Cottage w;
  w.frames(1);
  w.look->mousesensitivity = 800;
  w.frames(1);
  EXPECT_EQ(w.panel->renderText->text(), "150.0");
  EXPECT_EQ(w.panel->sensitiveText->text(), "2.5");
  EXPECT_EQ(w.panel->snowText->text(), "30.0");
  EXPECT_FLOAT_EQ(w.panel->FPScamera->farClipPlane, 150);
  EXPECT_FLOAT_EQ(w.look->mousesensitivity, 2.5f);
  EXPECT_FLOAT_EQ(w.panel->snowSystem->rateOverTime, 30);
  EXPECT_FLOAT_EQ(w.panel->snowSystem->rateOverDistance, 5);
}

TEST(Setup, SwitchesFirstAndSecondPress) {
  struct Case {
    std::string op;
    bool woodsActive;
    std::function<std::string(Cottage&)> state;
    std::string before, afterOne, afterTwo;
  };
  auto activeOf = [](std::vector<std::string> paths) {
    return [paths](Cottage& w) {
      std::string s;
      for (const auto& p : paths) s += w.active(p) ? "A" : "-";
      return s;
    };
  };
  const std::vector<Case> cases = {
      // The first press sets the woods active, visible or not already.
      {"EnableWoods", true, activeOf({"Woods"}), "A", "A", "-"},
      {"EnableWoods", false, activeOf({"Woods"}), "-", "A", "-"},
      {"EnableUI", true, [](Cottage& w) { return w.images(); }, "EEE", "---", "EEE"},
      {"EnableTraffic", true, activeOf({"Tractor", "Bus"}), "AA", "--", "AA"},
      {"EnableFPSmeter", true, activeOf({"FpsMeter"}), "-", "A", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Cottage w(c.woodsActive);
    w.frames(1);
    EXPECT_EQ(c.state(w), c.before);
    w.call(*w.panel, c.op);
    EXPECT_EQ(c.state(w), c.afterOne);
    w.frames(1);
    w.call(*w.panel, c.op);
    EXPECT_EQ(c.state(w), c.afterTwo);
  }
}

TEST(Setup, ExitToMenuShowsTheOverlayThenAsksForTheMenu) {
  Cottage w;
  w.frames(1);
  w.call(*w.panel, "ExitToMenu");
  EXPECT_EQ(w.activatedWithLoadPending, std::vector<std::string>{"Loading:none"});
  EXPECT_EQ(w.engine.pendingLoad().value_or("none"), "MainMenu1");
  w.frames(1);
  EXPECT_EQ(w.engine.scene()->name(), "MainMenu1");
}

TEST(Setup, ExutFromTheGameAsksTheApplicationToQuit) {
  Cottage w;
  w.frames(1);
  w.call(*w.panel, "ExutFromTheGame");
  EXPECT_TRUE(w.engine.quitRequested());
}

}  // namespace
}  // namespace glowplug
