// The UI as a player sees it: panels show and hide, labels stay on their rectangles, sliders
// fill, the widget on top is the one a finger presses, and what is hidden draws nothing.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_axis_controls.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "frontend/ui_pictograms.h"
#include "tests/frontend/ui_picture.h"

namespace glowplug::test {
namespace {

// The same colour as in kBackdropObject below. The tests compare means against it, so the two have
// to change together.
const std::array<double, 3> kBackdrop{0.1, 0.2, 0.6};
const std::string kBackdropObject =
    R"({"name": "Back", "components": [{"type": "Image", "rect": [0, 0, 1920, 1080],
        "color": [0.1, 0.2, 0.6, 1], "raycastTarget": false}]})";

// Pastes both strings into the JSON unescaped: `components` is a comma-separated list of JSON
// objects, and `name` must not contain a quote.
std::string object(const std::string& name, const std::string& components, bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [)" + components + "]}";
}

// Two details of the output matter to the tests below. It ends in "}", so a field can be inserted
// before the last character, and whole numbers print without decimals and with ", " between them,
// so a rectangle can be found again as the text "[300, 300, 500, 300]".
std::string image(Rect r, const std::string& colour, const std::string& sprite = "") {
  std::ostringstream json;
  json << R"({"type": "Image", "rect": [)" << r.x << ", " << r.y << ", " << r.width << ", "
       << r.height << R"(], "color": )" << colour;
  if (!sprite.empty()) json << R"(, "sprite": ")" << sprite << '"';
  json << "}";
  return json.str();
}

// Works for each case struct with a `name`. GoogleTest builds the test's name from it, so it must
// be unique within its suite and made of letters, digits or underscores.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

// Throws instead of returning null, so a wrong path fails the test with the path in its message
// rather than crashing at the first use.
SceneObject& find(SceneRun& run, const std::string& path) {
  SceneObject* o = run.scene().find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

// Bands just outside a rectangle: where nothing of a widget inside it may show.
std::vector<Rect> surroundings(Rect r, float band) {
  // The first two bands run past the corners and the side bands keep to the rectangle's height, so
  // no area is counted twice. For {600, 400, 700, 150} and a band of 40 they are {560, 360, 780,
  // 40}, {560, 550, 780, 40}, {560, 400, 40, 150} and {1300, 400, 40, 150}.
  return {{r.x - band, r.y - band, r.width + 2 * band, band},
          {r.x - band, r.y + r.height, r.width + 2 * band, band},
          {r.x - band, r.y, band, r.height},
          {r.x + r.width, r.y, band, r.height}};
}

TEST(UiWidgets, AShownPanelCoversWhatIsBehindAndHidingItUncoversIt) {
  const Rect panel{400, 300, 600, 400};
  auto run = uiScene(kBackdropObject + "," + object("Panel", image(panel, "[0.9, 0.5, 0.1, 1]")));
  UiPicture picture;
  // Inset by 50 canvas pixels on each side, so the panel's edges do not enter the mean.
  const Rect inside{450, 350, 500, 300};
  picture.draw(run->scene());
  EXPECT_GT(colourDistance(picture.mean(inside), kBackdrop), 0.3);
  EXPECT_NEAR(picture.mean(inside)[0], 0.9, 0.02);

  // No frame runs between this and the next draw, so the change has to show from the scene's state
  // alone.
  find(*run, "Canvas/Panel").setActive(false);
  picture.draw(run->scene());
  EXPECT_LT(colourDistance(picture.mean(inside), kBackdrop), 0.01);
}

TEST(UiWidgets, ATranslucentPanelBlendsWithWhatIsBehind) {
  auto run =
      uiScene(kBackdropObject + "," + object("Shade", image({0, 0, 1920, 1080}, "[0, 0, 0, 0.5]")));
  UiPicture picture;
  picture.draw(run->scene());
  const auto c = picture.mean({100, 100, 1700, 800});
  // Half of the backdrop remains under black at alpha 0.5: blue 0.6 * 0.5 = 0.3 and green 0.2 *
  // 0.5 = 0.1.
  EXPECT_NEAR(c[2], 0.3, 0.02);
  EXPECT_NEAR(c[1], 0.1, 0.02);
}

struct LabelCase {
  const char* name;
  std::string text;
};

class UiLabelText : public testing::TestWithParam<LabelCase> {};

// The label starts without text, and that picture is the baseline. Comparing with it, not with
// kBackdrop, leaves the text as the one difference between the two pictures.
TEST_P(UiLabelText, ChangesThePixelsInsideItsRectangleAndNowhereElse) {
  const Rect rect{600, 400, 700, 150};
  auto run = uiScene(kBackdropObject + "," +
                     object("Label", R"({"type": "TextLabel", "rect": [600, 400, 700, 150]})"));
  UiPicture picture;
  picture.draw(run->scene());
  const auto emptyInside = picture.mean(rect);
  std::vector<std::array<double, 3>> emptyAround;
  for (const Rect& band : surroundings(rect, 40)) emptyAround.push_back(picture.mean(band));

  find(*run, "Canvas/Label").component<TextLabel>()->setText(GetParam().text);
  picture.draw(run->scene());
  EXPECT_GT(colourDistance(picture.mean(rect), emptyInside), 0.01);
  const auto around = surroundings(rect, 40);
  for (size_t i = 0; i < around.size(); ++i) {
    // The picture is half the canvas size, so the 780 x 40 band covers 390 x 20 = 7800 pixels. A
    // mean change of 0.002 is then worth about 16 pixels going from 0 to 1 in a channel, which a
    // letter sticking out would soon exceed.
    EXPECT_LT(colourDistance(picture.mean(around[i]), emptyAround[i]), 0.002) << "band " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UiLabelText,
    testing::Values(
        LabelCase{"Short", "Taxi"}, LabelCase{"Balance", "1 250,50 €"},
        LabelCase{"Subtitle",
                  "Good evening! Take me to the railway station, please, and hurry: my train "
                  "leaves in ten minutes and I still have to buy a ticket at the counter."},
        LabelCase{"OneLongWord", "Donaudampfschifffahrtsgesellschaftskapitänswitwenrente"},
        LabelCase{"EasternEuropeanNames", "Łódź, Žižkov, Київ, Brașov, Győr, Čačak"},
        LabelCase{"Lines", "First line\nSecond line\nThird"},
        LabelCase{"MalformedUtf8", "Fare \xff\xfe\xc3 paid"},
        LabelCase{"UnbakedCodePoints", "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x9a\x95 ok"},
        LabelCase{"Endless", std::string(4000, 'W')}),
    caseName<LabelCase>);

TEST(UiWidgets, ALabelsColourIsItsTextsColour) {
  auto run = uiScene(kBackdropObject + "," +
                     object("Label", R"({"type": "TextLabel", "rect": [600, 400, 700, 150],
                                         "color": [1, 0.9, 0, 1], "text": "HHHHHHHH"})"));
  UiPicture picture;
  picture.draw(run->scene());
  // If letters cover a share f of the rectangle, red rises by 0.9f, green by 0.7f, and blue falls
  // by 0.6f. The margins below therefore need roughly 4% of ink, which the heavy strokes of the
  // H's are there to give.
  const auto c = picture.mean({600, 400, 700, 150});
  // Yellow letters over blue: red and green rise, blue falls.
  EXPECT_GT(c[0], kBackdrop[0] + 0.03);
  EXPECT_GT(c[1], kBackdrop[1] + 0.03);
  EXPECT_LT(c[2], kBackdrop[2] - 0.02);
}

TEST(UiWidgets, ASlidersFillGrowsWithItsValue) {
  const Rect rect{300, 500, 1200, 80};
  auto run = uiScene(kBackdropObject + "," +
                     object("Slider", R"({"type": "Slider", "rect": [300, 500, 1200, 80],
                                          "minValue": 2, "maxValue": 12})"));
  Slider& slider = *find(*run, "Canvas/Slider").component<Slider>();
  UiPicture picture;
  // The fill is warm over a cool track: how much redder than blue a part of the slider is.
  auto warmth = [&](Rect r) {
    const auto c = picture.mean(r);
    return c[0] - c[2];
  };
  // The outer quarters, each cut by 20 at both ends: x from 320 to 580 and from 1220 to 1480. At
  // half way the fill should end near x = 900, well clear of both.
  const Rect leftQuarter{rect.x + 20, rect.y, rect.width / 4 - 40, rect.height};
  const Rect rightQuarter{rect.x + rect.width * 0.75f + 20, rect.y, rect.width / 4 - 40,
                          rect.height};
  // Warmth cannot be lower than -1, so the first value passes easily and gives the others their
  // starting point.
  double previous = -1;
  // On the range 2 to 12 these are 0, 25, 50, 75 and 100%. A slider that ignored minValue would
  // put them elsewhere.
  for (const float value : {2.0f, 4.5f, 7.0f, 9.5f, 12.0f}) {
    slider.setValue(value);
    picture.draw(run->scene());
    const double whole = warmth(rect);
    EXPECT_GT(whole, previous + 0.02) << "value " << value;
    previous = whole;
  }
  slider.setValue(7);  // half way
  picture.draw(run->scene());
  EXPECT_GT(warmth(leftQuarter), warmth(rightQuarter) + 0.3);
}

struct OverlapCase {
  const char* name;
  bool redFirst;
};

class UiOverlap : public testing::TestWithParam<OverlapCase> {};

// Red spans x 400 to 1000 and y 300 to 700, green x 700 to 1300 and y 500 to 900, so they share
// 700 to 1000 by 500 to 700. The colour is sampled 20 pixels inside that area and the press lands
// at its centre.
TEST_P(UiOverlap, TheLaterInSceneOrderIsOnTopAndIsWhatAFingerPresses) {
  const std::string red = object("Red", image({400, 300, 600, 400}, "[1, 0, 0, 1]"));
  const std::string green = object("Green", image({700, 500, 600, 400}, "[0, 1, 0, 1]"));
  auto run = uiScene(kBackdropObject + "," +
                     (GetParam().redFirst ? red + "," + green : green + "," + red));
  UiPicture picture;
  picture.draw(run->scene());
  const auto overlap = picture.mean({720, 520, 260, 160});
  const bool greenShows = overlap[1] > 0.9 && overlap[0] < 0.1;
  const bool redShows = overlap[0] > 0.9 && overlap[1] < 0.1;
  // Both flags are false if the colours blend, so the two checks together demand that one widget
  // hides the other completely.
  EXPECT_EQ(greenShows, GetParam().redFirst);
  EXPECT_EQ(redShows, !GetParam().redFirst);
  SceneObject* pressed = run->engine().hitTest({850, 600});
  ASSERT_NE(pressed, nullptr);
  // Compared with the colour that was drawn, not with the parameter: this ties the hit test's
  // order to the renderer's.
  EXPECT_EQ(pressed->name(), greenShows ? "Green" : "Red");
}

INSTANTIATE_TEST_SUITE_P(Orders, UiOverlap,
                         testing::Values(OverlapCase{"RedThenGreen", true},
                                         OverlapCase{"GreenThenRed", false}),
                         caseName<OverlapCase>);

TEST(UiWidgets, ATouchAreaDrawsNothing) {
  auto run = uiScene(kBackdropObject + "," +
                     object("Look", R"({"type": "TouchArea", "rect": [960, 0, 960, 1080]})"));
  UiPicture picture;
  picture.draw(run->scene());
  // Invisible, yet still found by the hit test below, so the renderer's skipping it must not take
  // it out of input.
  EXPECT_LT(colourDistance(picture.mean({960, 0, 960, 1080}), kBackdrop), 0.005);
  EXPECT_EQ(run->engine().hitTest({1400, 500})->name(), "Look");
}

struct HiddenCase {
  const char* name;
  std::string component;  // each fills the rectangle [500, 300, 800, 400]
};

class UiHiddenWidget : public testing::TestWithParam<HiddenCase> {};

// Three copies of the widget share one rectangle: one active, one active itself but under an
// inactive parent, and one with its component disabled. Switching the first off leaves the other
// two, and whatever still shows comes from them.
TEST_P(UiHiddenWidget, DrawsWhenActiveAndNothingWhenItsObjectIsInactiveOrItIsDisabled) {
  const Rect rect{500, 300, 800, 400};
  const std::string& c = GetParam().component;
  std::string disabled = c;
  // Inserted before the closing brace, so each case's component must be a single JSON object with
  // nothing after its "}".
  disabled.insert(disabled.size() - 1, R"(, "enabled": false)");
  auto run = uiScene(kBackdropObject + "," + object("Shown", c) + "," +
                     R"({"name": "Hidden", "active": false, "children": [)" + object("Widget", c) +
                     "]}," + object("Disabled", disabled));
  UiPicture picture;
  picture.draw(run->scene());
  // Only "Shown" draws, so the picture differs from the backdrop exactly where it is.
  EXPECT_GT(colourDistance(picture.mean(rect), kBackdrop), 0.01);
  find(*run, "Canvas/Shown").setActive(false);
  picture.draw(run->scene());
  EXPECT_LT(colourDistance(picture.mean(rect), kBackdrop), 0.002);
  // The whole canvas as well, in case a hidden widget draws outside its rectangle.
  EXPECT_LT(colourDistance(picture.mean({0, 0, 1920, 1080}), kBackdrop), 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, UiHiddenWidget,
    testing::Values(
        HiddenCase{"Image", image({500, 300, 800, 400}, "[1, 1, 1, 1]", "gear")},
        HiddenCase{"Label", R"({"type": "TextLabel", "rect": [500, 300, 800, 400],
                                "text": "Fare paid"})"},
        HiddenCase{"BareButton", R"({"type": "Button", "rect": [500, 300, 800, 400]})"},
        HiddenCase{"Slider", R"({"type": "Slider", "rect": [500, 300, 800, 400], "value": 0.5})"},
        HiddenCase{"AxisButton", R"({"type": "AxisButton", "rect": [500, 300, 800, 400]})"},
        HiddenCase{"Joystick", R"({"type": "Joystick", "rect": [500, 300, 800, 400]})"}),
    caseName<HiddenCase>);

struct GreyCase {
  const char* name;
  std::string look;  // components before the button; empty: a bare button
};

class UiDisabledButton : public testing::TestWithParam<GreyCase> {};

// Builds the same button twice in one picture, the live one at x = 300 and the disabled one at x =
// 1100, and compares their saturation.
TEST_P(UiDisabledButton, LooksGreyerThanAnInteractableOne) {
  const std::string button = R"({"type": "Button", "rect": [300, 300, 500, 300]})";
  std::string greyButton = button;
  greyButton.insert(greyButton.size() - 1, R"(, "interactable": false)");
  // The comma joins the look to the button in the component list; a bare button must go without
  // it.
  const std::string look = GetParam().look.empty() ? "" : GetParam().look + ",";
  std::string greyLook = look;
  const std::string at = "[300, 300, 500, 300]", moved = "[1100, 300, 500, 300]";
  // Moves the twin by replacing the rectangle's text. `at` must match what image() prints and what
  // the button's JSON holds, since replace() throws when find() has found nothing.
  if (!greyLook.empty()) greyLook.replace(greyLook.find(at), at.size(), moved);
  greyButton.replace(greyButton.find(at), at.size(), moved);
  auto run = uiScene(kBackdropObject + "," + object("Live", look + button) + "," +
                     object("Dead", greyLook + greyButton));
  UiPicture picture;
  picture.draw(run->scene());
  const auto live = picture.mean({350, 350, 400, 200});
  const auto dead = picture.mean({1150, 350, 400, 200});
  // A ratio, because the looks differ in saturation to begin with. A red plate drawn in its own
  // colour has 0.9 - 0.1 = 0.8, so its disabled twin would have to stay below 0.48.
  EXPECT_LT(saturation(dead), saturation(live) * 0.6) << "live " << saturation(live);
  EXPECT_GT(colourDistance(dead, kBackdrop), 0.02);  // greyed, still there
}

INSTANTIATE_TEST_SUITE_P(
    Looks, UiDisabledButton,
    testing::Values(GreyCase{"RedPlate", image({300, 300, 500, 300}, "[0.9, 0.15, 0.1, 1]")},
                    GreyCase{"WhitePictogramPlate",
                             image({300, 300, 500, 300}, "[0.2, 0.5, 1, 1]", "play")},
                    GreyCase{"Bare", ""}),
    caseName<GreyCase>);

TEST(UiWidgets, AJoysticksKnobFollowsTheFingerThatPushesIt) {
  const Rect rect{200, 200, 400, 400};
  auto run = uiScene(kBackdropObject + "," +
                     object("Stick", R"({"type": "Joystick", "rect": [200, 200, 400, 400],
                                         "radius": 100})"));
  UiPicture picture;
  const Rect leftHalf{rect.x, rect.y, rect.width / 2, rect.height};
  const Rect rightHalf{rect.x + rect.width / 2, rect.y, rect.width / 2, rect.height};
  picture.draw(run->scene());
  // At rest the knob is centred, so both halves are equally bright; this is the baseline for the
  // push.
  EXPECT_NEAR(luma(picture.mean(leftHalf)), luma(picture.mean(rightHalf)), 0.01);

  Engine& engine = run->engine();
  // Queued input needs frames to run, hence the two below. The finger goes down at the stick's
  // centre and moves 150 to the right, past the radius of 100, and is never lifted, so the knob is
  // still pushed when the picture is drawn.
  engine.queueInput([&] {
    engine.pointerDown(0, {400, 400}, nullptr);
    engine.pointerMove(0, {550, 400});
  });
  run->frames(2);
  ASSERT_GT(find(*run, "Canvas/Stick").component<Joystick>()->axes().x, 0.9f);
  picture.draw(run->scene());
  // The knob is brighter than its base, so the half it moves into gains light.
  EXPECT_GT(luma(picture.mean(rightHalf)), luma(picture.mean(leftHalf)) + 0.1);
}

TEST(UiWidgets, AKnownSpriteShowsItsPictogramAndAnUnknownOneAPlainPlate) {
  const Rect known{300, 300, 400, 400}, unknown{1100, 300, 400, 400};
  auto run = uiScene(kBackdropObject + "," + object("Gear", image(known, "[1, 1, 1, 1]", "gear")) +
                     "," + object("Odd", image(unknown, "[1, 1, 1, 1]", "selector_sideways_blue")));
  UiPicture picture;
  picture.draw(run->scene());
  const auto white = std::array<double, 3>{1, 1, 1};
  EXPECT_GT(colourDistance(picture.mean({400, 400, 200, 200}), white), 0.3);  // dark ink
  // White on white: a fallback drawing such as the sprite's name would darken the mean.
  EXPECT_LT(colourDistance(picture.mean({1150, 350, 300, 300}), white), 0.01);
}

// Each pictogram leaves ink on its plate; the gallery of them all is /tmp/ui_pictograms.png.
TEST(UiWidgets, EveryPictogramDrawsOnItsPlate) {
  const std::vector<std::string> names = pictogramNames();
  std::string objects = kBackdropObject;
  std::vector<Rect> plates;
  for (size_t i = 0; i < names.size(); ++i) {
    // Ten plates to a row, filled from the top; i / 10 is an integer division. Number 23 is in
    // column 3 of row 2, at x = 40 + 3 * 186 = 598 and y = 910 - 2 * 175 = 560. Six rows fit, so a
    // 61st pictogram would land at y = -140, mostly off the canvas.
    const Rect plate{40 + static_cast<float>(i % 10) * 186, 910 - static_cast<float>(i / 10) * 175,
                     150, 150};
    plates.push_back(plate);
    // Light and dark plates alternate, so the ink has to contrast with both. The expected plate
    // colours in the loop below repeat these values.
    const std::string colour = i % 2 ? "[1, 1, 1, 1]" : "[0.15, 0.2, 0.3, 1]";
    objects += "," + object("P" + std::to_string(i), image(plate, colour, names[i]));
  }
  auto run = uiScene(objects);
  UiPicture picture(1920, 1080);
  picture.draw(run->scene());
  // Must follow draw(), which leaves the picture bound as the framebuffer that pixels are read
  // from.
  picture.savePng("/tmp/ui_pictograms.png");
  for (size_t i = 0; i < names.size(); ++i) {
    const Rect r = plates[i];
    const auto plate =
        std::array<double, 3>{i % 2 ? 1.0 : 0.15, i % 2 ? 1.0 : 0.2, i % 2 ? 1.0 : 0.3};
    // The middle 60% of the plate, 90 x 90 of its 150 x 150, so its border cannot pass for ink.
    const auto middle = picture.mean(
        {r.x + r.width * 0.2f, r.y + r.height * 0.2f, r.width * 0.6f, r.height * 0.6f});
    EXPECT_GT(colourDistance(middle, plate), 0.08) << names[i];
  }
}

// Every picture the scenes name gets a pictogram, except those meant as plain panels and the
// backdrops fitted to a label's text.
TEST(UiWidgets, EverySpriteTheScenesNameHasAPictogram) {
  const std::set<std::string> plain{"loading", "backdrop"};
  // The delimiter re is needed because the pattern itself contains )", which would end a plain raw
  // string. Empty sprite names do not match, as the group wants at least one character.
  const std::regex sprite(R"re("sprite"\s*:\s*"([^"]+)")re");
  std::set<std::string> missing;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(GLOWPLUG_SOURCE_DIR "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The extra parentheses keep this from being parsed as a function declaration. The text has to
    // be a named string that outlives the loop, as the regex iterators point into it.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), sprite), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (!plain.count(name) && !hasPictogram(name)) missing.insert(name);
    }
  }
  // The message is evaluated only when the check fails, so begin() is not dereferenced on an empty
  // set.
  EXPECT_TRUE(missing.empty()) << "first without one: " << *missing.begin();
}

TEST(UiWidgets, AnotherAspectShowsTheWholeCanvasCentred) {
  auto run = uiScene(kBackdropObject);
  UiPicture picture(800, 800);  // the canvas is 800 × 450 in the middle
  picture.draw(run->scene(), {0, 0, 0, 1});
  // The scale is 800 / 1920, which makes the canvas 450 high with bars of (800 - 450) / 2 = 175
  // below and above. The samples stay 5 pixels away from the edges at 175 and 625.
  EXPECT_LT(colourDistance(picture.meanPixels(0, 180, 800, 440), kBackdrop), 0.005);
  EXPECT_LT(luma(picture.meanPixels(0, 0, 800, 170)), 0.005);
  EXPECT_LT(luma(picture.meanPixels(0, 630, 800, 170)), 0.005);
}

}  // namespace
}  // namespace glowplug::test
