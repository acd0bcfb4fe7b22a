// The two settings panels as a player reads them: every value label sits inside the panel's
// dark backdrop next to its slider, every slider has its caption in words just above it, and
// every button of the panel carries its word (a rect-less label on a child, drawn on the plate).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"
#include "menus/setup.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

// Both pointers belong to the loaded scene and are valid only while the fixture's `run_` lives.
// Either may be null if the scene leaves the field unset.
struct SliderRow {
  const Slider* slider;
  const TextLabel* value;
};

// The scenes keep their sliders in different component types. A function per scene turns them into
// the same rows, so the tests needn't know which component they came from.
struct Panel {
  const char* scene;
  // The sliders and their value labels, as the panel's component holds them.
  std::vector<SliderRow> (*rows)(const SceneObject& settings);
};

// The settings object must carry an `AirfieldSetup`, as the pointer is used unchecked;
// `countrysideRows` needs a `Setup` in the same way.
std::vector<SliderRow> townRows(const SceneObject& settings) {
  const auto* s = settings.component<AirfieldSetup>();
  return {{s->RenderDistSlider, s->RenderDistText},
          {s->SliderSensitive, s->CameraSensitiveText},
          {s->SnowRateSlider, s->SnowRateText}};
}

std::vector<SliderRow> countrysideRows(const SceneObject& settings) {
  const auto* s = settings.component<Setup>();
  return {{s->renderSlider, s->renderText},
          {s->sliderSensitive, s->sensitiveText},
          {s->snowSlider, s->snowText}};
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of `Panel`. Without
// it a failing test would print the struct's raw bytes.
void PrintTo(const Panel& panel, std::ostream* out) {
  *out << panel.scene;
}

const Panel kPanels[] = {{"Town", townRows}, {"Countryside", countrysideRows}};

// Shared edges count as inside: x 10 with width 20 fits an outer rect from 0 to 30, since 30 <=
// 30.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The casts drop fractions, so a label that sticks out by less than one unit can print numbers
// that seem to fit.
std::string rectText(const Rect& r) {
  return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
         std::to_string(int(r.width)) + ", " + std::to_string(int(r.height)) + "]";
}

class SettingsPanelLayout : public ::testing::TestWithParam<Panel> {
 protected:
  void SetUp() override {
    run_ = std::make_unique<GameScene>(GetParam().scene);
    run_->touch("Settings/Gear");
    // A fatal failure in `SetUp` skips the test body, so no test measures a panel that didn't
    // open.
    ASSERT_TRUE(run_->object("Settings/Panel").activeInHierarchy());
  }
  const Rect& backdrop() const {
    return run_->object("Settings/Panel/Backdrop").component<Image>()->rect;
  }
  // The shown labels with text and a rect of their own, under the panel.
  std::vector<const TextLabel*> panelLabels() const {
    std::vector<const TextLabel*> found;
    const SceneObject& panel = run_->object("Settings/Panel");
    for (const Component* c : run_->scene().components()) {
      const auto* label = dynamic_cast<const TextLabel*>(c);
      if (!label || !label->isActiveAndEnabled() || !label->object().isChildOf(&panel)) continue;
      // Labels without a width are the words on buttons. They have no rect to measure and are
      // looked up through their buttons instead.
      if (label->rect.width > 0 && !label->text().empty()) found.push_back(label);
    }
    return found;
  }
  std::unique_ptr<GameScene> run_;
};

TEST_P(SettingsPanelLayout, ValueLabelsSitInsideTheBackdropBesideTheirSliders) {
  for (const SliderRow& row : GetParam().rows(run_->object("Settings"))) {
    // These stop the test before the pointers are used below.
    ASSERT_NE(row.slider, nullptr);
    ASSERT_NE(row.value, nullptr);
    const Rect& value = row.value->rect;
    EXPECT_TRUE(inside(value, backdrop())) << row.value->object().path() << " " << rectText(value)
                                           << " is outside the backdrop " << rectText(backdrop());
    EXPECT_FALSE(row.value->text().empty()) << row.value->object().path() << " shows no value";
    // On the slider's line, just right of it.
    const Rect& s = row.slider->rect;
    // The centres may differ by half the slider's height: for a slider at y 100 with height 40,
    // the label's centre must lie between 80 + 20 and 140.
    EXPECT_NEAR(value.y + value.height / 2, s.y + s.height / 2, s.height / 2)
        << row.value->object().path();
    EXPECT_GE(value.x, s.x + s.width) << row.value->object().path();
    // With the check above, this leaves a gap of 0 to 60: a slider from x 200 to 500 needs its
    // label to start between 500 and 560.
    EXPECT_LE(value.x, s.x + s.width + 60) << row.value->object().path();
  }
}

TEST_P(SettingsPanelLayout, EverySliderHasItsCaptionJustAboveIt) {
  const std::vector<const TextLabel*> labels = panelLabels();
  for (const SliderRow& row : GetParam().rows(run_->object("Settings"))) {
    const Rect& s = row.slider->rect;
    const TextLabel* caption = nullptr;
    for (const TextLabel* label : labels) {
      const Rect& r = label->rect;
      // The width shared by label and slider, negative when they are apart. A label from 80 to 300
      // over a slider from 100 to 400 gives 300 - 100 = 200, enough against the half width of 150.
      const float overlap = std::min(r.x + r.width, s.x + s.width) - std::max(r.x, s.x);
      // Here y grows upwards, so "above" means a larger y. The label's lower edge may lie 0 to 20
      // over the slider's top edge. If several labels match, the last one is taken.
      if (r.y >= s.y + s.height && r.y <= s.y + s.height + 20 && overlap >= s.width / 2) {
        caption = label;
      }
    }
    ASSERT_NE(caption, nullptr) << row.slider->object().path() << " has no caption above it";
    EXPECT_TRUE(inside(caption->rect, backdrop())) << caption->object().path();
    // Words, not a number.
    EXPECT_NE(caption->text().find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
        << caption->text();
  }
}

TEST_P(SettingsPanelLayout, EveryButtonCarriesItsWordAndEveryLabelIsInsideTheBackdrop) {
  const SceneObject& panel = run_->object("Settings/Panel");
  int buttons = 0;
  for (const Component* c : run_->scene().components()) {
    const auto* button = dynamic_cast<const Button*>(c);
    if (!button || !button->isActiveAndEnabled() || !button->object().isChildOf(&panel)) continue;
    ++buttons;
    EXPECT_TRUE(inside(button->rect, backdrop())) << button->object().path();
    const TextLabel* word = nullptr;
    for (const SceneObject* child : button->object().children()) {
      const auto* label = child->component<TextLabel>();
      // A width of zero or less marks a label drawn on its parent's plate. Only direct children
      // are searched, so a word nested deeper wouldn't count.
      if (label && label->rect.width <= 0 && !label->text().empty()) word = label;
    }
    EXPECT_NE(word, nullptr) << button->object().path() << " has no word";
  }
  // Without a minimum the loop would pass on a panel where no button is active.
  EXPECT_GE(buttons, 9);
  for (const TextLabel* label : panelLabels()) {
    EXPECT_TRUE(inside(label->rect, backdrop()))
        << label->object().path() << " " << rectText(label->rect);
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, SettingsPanelLayout, ::testing::ValuesIn(kPanels),
                         [](const auto& test) { return std::string(test.param.scene); });

}  // namespace
}  // namespace glowplug
