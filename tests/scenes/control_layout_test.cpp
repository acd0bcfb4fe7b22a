// The game's control layouts as a finger meets them: in every layout a player sees, each control
// meant to be pressed is the topmost widget where it is drawn, so a touch there reaches it, and
// no text (nor the backdrop behind it) lies across a control. Each layout is brought about as a
// player would, by touching the buttons that lead to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "car/car_parenter.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_axis_controls.h"
#include "engine/ui_button.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "engine/ui_touch_area.h"
#include "taxi/subtitles_system.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

// Shows the objects, as the game does on demand.
void show(GameScene& run, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) run.object(path).setActive(true);
  run.frames(1);
}

// The buttons the player's HUD shows only on demand, what the interaction ray finds: shown all at
// once, as they may be.
const std::vector<std::string> kOnDemandButtons = {"Player/HUD/Interact", "Player/HUD/Vol",
                                                   "Player/HUD/Take", "Player/HUD/Installer",
                                                   "Player/HUD/UninstallButton"};

// The town's HUD adds the rewarded advertisement's button once one is loaded.
void showTheTownsButtons(GameScene& run) {
  std::vector<std::string> shown = kOnDemandButtons;
  shown.push_back("HUD/WatchAd");
  show(run, shown);
}

void sitInTheTaxi(GameScene& run) {
  showTheTownsButtons(run);
  // The taxi settles on its wheels; the player stands at the driver's door, as a walk to the
  // taxi leaves him.
  run.frames(30);
  run.object("Taxi/DriverZone").component<CarParenter>()->IsInZone = true;
  run.object("Taxi/SeatButton").setActive(true);  // shown in the driver's place
  run.touch("Taxi/SeatButton");
  EXPECT_TRUE(run.object("Taxi/DrivingControls").activeInHierarchy()) << "not seated";
}

struct Layout {
  const char* name;
  const char* scene;
  std::function<void(GameScene&)> arrange;
  // When set, only the controls under these objects are meant to be pressed: a panel lies over
  // the rest.
  std::vector<std::string> only;
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.name;
}

const Layout kLayouts[] = {
    {"WarningScreen", "Startup", [](GameScene&) {}, {}},
    {"MainMenu", "MainMenu1", [](GameScene&) {}, {}},
    {"TownWalking", "Town", showTheTownsButtons, {}},
    {"TownSeatedArrows", "Town", sitInTheTaxi, {}},
    {"TownSeatedTilt",
     "Town",
     [](GameScene& run) {
       sitInTheTaxi(run);
       run.touch("Settings/Gear");
       run.touch("Settings/Panel/CarControls");
       run.touch("Settings/Panel/Close");
       EXPECT_TRUE(run.object("Taxi/DrivingControls/Tilt").activeInHierarchy());
     },
     {}},
    {"TownSettingsOpen", "Town", [](GameScene& run) { run.touch("Settings/Gear"); }, {"Settings"}},
    {"CountrysideWalking", "Countryside", [](GameScene& run) { show(run, kOnDemandButtons); }, {}},
    {"CountrysideSettingsOpen",
     "Countryside",
     [](GameScene& run) { run.touch("Settings/Gear"); },
     {"Settings"}},
    // On foot with every line of text the town puts up at once: a subtitle, the ride message
    // and the fare, each over its dark backdrop, none of which may take a control's touches.
    {"TownTextShowing",
     "Town",
     [](GameScene& run) {
       showTheTownsButtons(run);
       run.object("Subtitles").component<SubtitlesSystem>()->ThePhonePassenger1();
       show(run, {"HUD/RideMessage", "HUD/FarePanel"});
       run.object("HUD/FarePanel/Text").component<TextLabel>()->setText("You have earned:7");
       run.frames(1);
       EXPECT_FALSE(run.object("Subtitles").component<TextLabel>()->text().empty());
     },
     {}},
    // At the shop's register: the till's display, the interact button that pays and the take
    // button for what was bought.
    {"ShopRegister",
     "Town",
     [](GameScene& run) {
       show(run, {"Player/HUD/Interact", "Player/HUD/Take"});
     },
     {}},
};

// A widget a player presses: a button that answers, a slider, a stick, an axis button, or a
// touch area (the look area, which lies under the other controls by design).
bool isControl(const Component& c) {
  if (const auto* button = dynamic_cast<const Button*>(&c)) return button->interactable;
  if (const auto* slider = dynamic_cast<const Slider*>(&c)) return slider->interactable;
  return dynamic_cast<const TouchArea*>(&c) || dynamic_cast<const Joystick*>(&c) ||
         dynamic_cast<const AxisButton*>(&c);
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string rectText(const Rect& r) {
  return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
         std::to_string(int(r.width)) + ", " + std::to_string(int(r.height)) + "]";
}

class ControlLayout : public ::testing::TestWithParam<Layout> {
 protected:
  // The controls of the layout that are showing and take touches.
  std::vector<const UIElement*> controls(const GameScene& run) const {
    std::vector<const UIElement*> found;
    for (const Component* c : run.scene().components()) {
      const auto* widget = dynamic_cast<const UIElement*>(c);
      if (!widget || !isControl(*c) || !widget->raycastTarget || !widget->isActiveAndEnabled()) {
        continue;
      }
      if (meantToPress(run, widget->object())) found.push_back(widget);
    }
    return found;
  }
  // Whether the object belongs to the part of the layout a player sees and presses.
  bool meantToPress(const GameScene& run, const SceneObject& o) const {
    if (GetParam().only.empty()) return true;
    for (const std::string& root : GetParam().only) {
      const SceneObject& r = run.object(root);
      if (&o == &r || o.isChildOf(&r)) return true;
    }
    return false;
  }
};

// A touch area is meant to be pressed anywhere in it, around the controls over it: most of it
// stays free. Every other control is meant to be pressed at its middle.
TEST_P(ControlLayout, EveryControlIsTopmostWhereAFingerPressesIt) {
  GameScene run(GetParam().scene);
  GetParam().arrange(run);
  const std::vector<const UIElement*> found = controls(run);
  EXPECT_FALSE(found.empty());
  for (const UIElement* control : found) {
    const SceneObject& o = control->object();
    const Rect r = control->rect;
    if (dynamic_cast<const TouchArea*>(control)) {
      constexpr int kGrid = 20;
      int free = 0;
      for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
          const Vec2 p{r.x + (i + 0.5f) * r.width / kGrid, r.y + (j + 0.5f) * r.height / kGrid};
          free += run.engine().hitTest(p) == &o;
        }
      }
      EXPECT_GT(free, kGrid * kGrid / 2) << o.path() << " is mostly covered";
      continue;
    }
    const SceneObject* top = run.engine().hitTest(r.center());
    EXPECT_EQ(top, &o) << o.path() << " is covered at its middle by "
                       << (top ? top->path() : "nothing");
  }
}

// Text lies clear of the controls (other than its own): a line of subtitles or a price over a
// pedal would hide it, and take its touches while it takes pointers.
TEST_P(ControlLayout, NoTextLiesAcrossAControl) {
  GameScene run(GetParam().scene);
  GetParam().arrange(run);
  const std::vector<const UIElement*> found = controls(run);
  for (const Component* c : run.scene().components()) {
    const auto* label = dynamic_cast<const TextLabel*>(c);
    // Under a panel that covers the rest, only the panel's own text is seen.
    if (!label || !label->isActiveAndEnabled() || !meantToPress(run, label->object())) continue;
    for (const UIElement* control : found) {
      const SceneObject& o = control->object();
      if (dynamic_cast<const TouchArea*>(control)) continue;  // under everything by design
      if (&label->object() == &o || label->object().isChildOf(&o)) continue;
      EXPECT_FALSE(overlaps(label->rect, control->rect))
          << label->object().path() << " " << rectText(label->rect) << " lies across " << o.path()
          << " " << rectText(control->rect);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ControlLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& layout) { return std::string(layout.param.name); });

}  // namespace
}  // namespace glowplug
