// What a player notices on the screen at a glance: a button's word is drawn on its plate and
// stays readable when the plate turns blue, a subtitle has a dark panel behind it that fits its
// text and reads over a bright sky, a pedal's plate travels as it is pressed, a display in the
// world reads where it is, and the real menus' buttons all show their words.
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "frontend/font.h"
#include "frontend/ui_captions.h"
#include "frontend/ui_text_layout.h"
#include "taxi/subtitles_system.h"
#include "tests/frontend/ui_picture.h"

namespace glowplug::test {
namespace {

constexpr Color kBrightSky{0.85f, 0.9f, 1.0f, 1};
constexpr Rect kCanvasRect{0, 0, 1920, 1080};

const Font& font() {
  static const Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

std::string rectJson(Rect r) {
  std::ostringstream json;
  json << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
  return json.str();
}

// A button with a pictogram, and its word on a child when `word` is not empty.
std::string button(Rect r, const std::string& colour, const std::string& sprite,
                   const std::string& word) {
  std::string json = R"({"name": "Button", "components": [{"type": "Image", "rect": )" +
                     rectJson(r) + R"(, "color": )" + colour + R"(, "sprite": ")" + sprite +
                     R"("}, {"type": "Button", "rect": )" + rectJson(r) + "}]";
  if (!word.empty()) {
    json += R"(, "children": [{"name": "Caption", "components": [{"type": "TextLabel", "text": ")" +
            word + R"(", "raycastTarget": false}]}])";
  }
  return json + "}";
}

// Where a button's word has its letters: the fitted text's own bounds inside the word's box.
Rect lettersOf(const TextLabel& word, const Image& plate) {
  const Rect box = captionBox(plate);
  const TextLayout layout =
      fitText(font(), decodeUtf8(word.text()), box.width, box.height, maxTextSize(word));
  EXPECT_GE(layout.size, kMinTextSize) << plate.object().path();
  return textBounds(font(), layout, box);
}

// Scene colours may be given in 0-255 channels; they draw as full.
Color clampedColour(Color c) {
  return {mathf::clamp01(c.r), mathf::clamp01(c.g), mathf::clamp01(c.b), 1};
}

// How much of a region is not the plate: the largest channel difference from the plate colour.
double inkIn(const UiPicture& picture, Rect region, Color plate) {
  return colourDistance(picture.mean(region), {plate.r, plate.g, plate.b});
}

struct WordCase {
  const char* name;
  Rect plate;
  Color colour;
  bool lightInk;  // the word is lighter than its plate
};

class ButtonWord : public ::testing::TestWithParam<WordCase> {};

// The word's region holds ink only when the word is there, and the ink is dark on a white plate
// and light on a blue one, as the settings' toggles need when they turn blue. (A plate without a
// picture, so that nothing else may ink the region; the real menus' pictured plates follow.)
TEST_P(ButtonWord, IsDrawnInItsCaptionRegionInInkThatShowsOnThePlate) {
  const WordCase& c = GetParam();
  std::ostringstream colour;
  colour << "[" << c.colour.r << ", " << c.colour.g << ", " << c.colour.b << ", 1]";
  auto bare = uiScene(button(c.plate, colour.str(), "", ""));
  auto worded = uiScene(button(c.plate, colour.str(), "", "Hazards"));
  const Image& image = *worded->scene().find("Canvas/Button")->component<Image>();
  const Rect region = lettersOf(*plateCaption(image.object()), image);
  ASSERT_GT(region.width, 0);

  UiPicture picture;
  picture.draw(bare->scene());
  EXPECT_LT(inkIn(picture, region, c.colour), 0.02) << "ink where no word is";
  picture.draw(worded->scene());
  EXPECT_GT(inkIn(picture, region, c.colour), 0.1) << "no word drawn";
  const double plateLuma = luma({c.colour.r, c.colour.g, c.colour.b});
  if (c.lightInk) {
    EXPECT_GT(luma(picture.mean(region)), plateLuma + 0.04);
  } else {
    EXPECT_LT(luma(picture.mean(region)), plateLuma - 0.04);
  }
  picture.savePng(std::string("/tmp/screen_word_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Plates, ButtonWord,
    ::testing::Values(WordCase{"UprightWhite", {400, 200, 150, 110}, {1, 1, 1, 1}, false},
                      WordCase{"UprightBlue", {400, 200, 150, 110}, {0, 0, 1, 1}, true},
                      WordCase{"WideWhite", {400, 200, 300, 90}, {1, 1, 1, 1}, false},
                      WordCase{"WideBlue", {400, 200, 300, 90}, {0, 0, 1, 1}, true}),
    [](const auto& test) { return std::string(test.param.name); });

// A word takes room on its plate: the picture (a square of 0.72 of its part's shorter side, in
// the part's middle) moves out of the word's way, so the two never overlap, and the word stays on
// the plate.
TEST(ScreenLook, APlatesPictureAndWordDoNotOverlap) {
  for (const Rect plate : {Rect{0, 0, 150, 110}, Rect{0, 0, 130, 100}, Rect{0, 0, 140, 140},
                           Rect{0, 0, 300, 90}, Rect{0, 0, 240, 100}, Rect{0, 0, 380, 140}}) {
    const PlateParts parts = plateParts(plate);
    const float half = std::min(parts.picture.width, parts.picture.height) * 0.36f;
    const Vec2 c = parts.picture.center();
    const Rect picture{c.x - half, c.y - half, 2 * half, 2 * half};
    const Rect& word = parts.caption;
    const bool apart = picture.x + picture.width <= word.x || word.x + word.width <= picture.x ||
                       picture.y + picture.height <= word.y || word.y + word.height <= picture.y;
    EXPECT_TRUE(apart) << rectJson(plate);
    EXPECT_GE(word.x, plate.x);
    EXPECT_LE(word.x + word.width, plate.x + plate.width);
    EXPECT_GE(word.y, plate.y);
    EXPECT_LE(word.y + word.height, plate.y + plate.height);
  }
}

constexpr Rect kSubtitleRect{520, 170, 880, 100};

std::unique_ptr<SceneRun> subtitle(const std::string& text) {
  return uiScene(R"({"name": "Subtitles", "components": [{"type": "Image", "rect": )" +
                 rectJson(kSubtitleRect) +
                 R"(, "sprite": "backdrop", "color": [0.04, 0.05, 0.07, 0.62],
                    "raycastTarget": false}, {"type": "TextLabel", "rect": )" +
                 rectJson(kSubtitleRect) + R"(, "text": ")" + text +
                 R"(", "raycastTarget": false}]})");
}

// White letters alone would vanish into a bright sky; the panel behind them keeps them dark
// around, and it fits the text: the label's ends beyond a short line stay sky, and an empty
// label shows no panel at all.
TEST(ScreenLook, ASubtitlesBackdropIsDarkerThanABrightSkyAndFitsItsText) {
  const std::array<double, 3> sky{kBrightSky.r, kBrightSky.g, kBrightSky.b};
  UiPicture picture;
  auto shown = subtitle("Home, please, along the east road.");
  picture.draw(shown->scene(), kBrightSky);
  picture.savePng("/tmp/screen_subtitle.png");
  const Rect middle{kSubtitleRect.x + 300, kSubtitleRect.y + 20, 280, 60};
  EXPECT_LT(luma(picture.mean(middle)), luma(sky) - 0.25) << "no dark panel behind the text";
  const Rect leftEnd{kSubtitleRect.x + 4, kSubtitleRect.y + 10, 30, 80};
  EXPECT_LT(colourDistance(picture.mean(leftEnd), sky), 0.02) << "the panel is not fitted";

  auto empty = subtitle("");
  picture.draw(empty->scene(), kBrightSky);
  EXPECT_LT(colourDistance(picture.mean(kSubtitleRect), sky), 0.01) << "a panel with no text";
}

// The pedal's dark rubber plate sits at the near end of its travel at rest and at the far end
// fully pressed. (The brake beside it, half pressed, is for the picture.)
TEST(ScreenLook, APedalsPlateTravelsWithItsValue) {
  const Rect r{600, 300, 380, 90};
  auto run = uiScene(R"({"name": "Throttle", "components": [{"type": "Image", "rect": )" +
                     rectJson(r) + R"(, "sprite": "pedal"}, {"type": "Slider", "rect": )" +
                     rectJson(r) + R"(, "minValue": 0, "maxValue": 1, "value": 0}],
                     "children": [{"name": "Caption", "components": [{"type": "TextLabel",
                     "text": "Gas", "raycastTarget": false}]}]},
                     {"name": "Brake", "components": [{"type": "Image", "rect": [60, 300, 420, 90],
                     "sprite": "brake"}, {"type": "Slider", "rect": [60, 300, 420, 90],
                     "value": 0.4}], "children": [{"name": "Caption", "components": [
                     {"type": "TextLabel", "text": "Brake", "raycastTarget": false}]}]})");
  Slider& slider = *run->scene().find("Canvas/Throttle")->component<Slider>();
  const Rect nearEnd{r.x + 8, r.y + 25, 30, 40}, farEnd{r.x + r.width - 38, r.y + 25, 30, 40};
  UiPicture picture;

  picture.draw(run->scene(), kBrightSky);
  picture.savePng("/tmp/screen_pedal_up.png");
  const double nearAtRest = luma(picture.mean(nearEnd)), farAtRest = luma(picture.mean(farEnd));
  slider.setValue(1);
  picture.draw(run->scene(), kBrightSky);
  picture.savePng("/tmp/screen_pedal_down.png");
  const double nearPressed = luma(picture.mean(nearEnd)), farPressed = luma(picture.mean(farEnd));
  EXPECT_LT(nearAtRest, nearPressed - 0.1) << "the plate did not leave the near end";
  EXPECT_LT(farPressed, farAtRest - 0.05) << "the plate did not reach the far end";
}

// The town's own lines of text over a bright sky: the subtitle, the balance, and the ride
// message and then the fare (which take turns at the same place) each read on a panel darker
// than the sky.
TEST(ScreenLook, TheTownsLinesOfTextReadOverABrightSky) {
  SceneRun run("Town");
  run.frames(2);
  run.scene().find("Subtitles")->component<SubtitlesSystem>()->ThePhonePassenger1();
  run.scene().find("HUD/FarePanel/Text")->component<TextLabel>()->setText("You have earned:7");
  const double sky = luma({kBrightSky.r, kBrightSky.g, kBrightSky.b});
  struct Message {
    const char* shown;  // the object the game shows
    const char* label;  // its text
  };
  UiPicture picture;
  for (const Message message : {Message{"HUD/RideMessage", "HUD/RideMessage"},
                                Message{"HUD/FarePanel", "HUD/FarePanel/Text"}}) {
    run.scene().find(message.shown)->setActive(true);
    run.frames(1);
    picture.draw(run.scene(), kBrightSky);
    picture.savePng(std::string("/tmp/screen_town_text_") + (message.shown + 4) + ".png");
    for (const char* path : {"Subtitles", "HUD/Balance", message.label}) {
      const TextLabel& label = *run.scene().find(path)->component<TextLabel>();
      ASSERT_FALSE(label.text().empty()) << path;
      const Rect box = textBox(label.rect);
      const TextLayout layout =
          fitText(font(), decodeUtf8(label.text()), box.width, box.height, maxTextSize(label));
      EXPECT_LT(luma(picture.mean(textBounds(font(), layout, box))), sky - 0.25) << path;
    }
    run.scene().find(message.shown)->setActive(false);
  }
}

// A label of the world (no rect, no button) shows where its object is when the camera is near
// it, on a dark display panel, and not at all from across the street, behind the camera, or
// when a face of the world already shows it.
TEST(ScreenLook, AWorldLabelShowsAtItsObjectOnlyFromNearBy) {
  // With `onAFace` a FaceText paints the label on a face of the world, which is then its only
  // look.
  const auto scene = [](float distance, bool onAFace = false) {
    std::ostringstream json;
    json << R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
                {"name": "Display", "position": [0, 0, )"
         << distance << R"(], "components": [{"type": "TextLabel", "text": "BANK"}]})";
    if (onAFace) {
      json << R"(, {"name": "Face", "components": [{"type": "FaceText", "label": "Display"}]})";
    }
    json << "]}";
    auto run = SceneRun::fromText(json.str());
    run->frames(1);
    return run;
  };
  const std::array<double, 3> sky{kBrightSky.r, kBrightSky.g, kBrightSky.b};
  const Rect middle{930, 525, 60, 30};  // where a point straight ahead shows
  UiPicture picture;
  auto near = scene(1.2f);
  picture.draw(near->scene(), kBrightSky);
  picture.savePng("/tmp/screen_world_label.png");
  EXPECT_GT(colourDistance(picture.mean(middle), sky), 0.3) << "not drawn at its object";
  EXPECT_LT(colourDistance(picture.mean({100, 100, 300, 200}), sky), 0.01) << "drawn elsewhere";
  auto far = scene(8);
  picture.draw(far->scene(), kBrightSky);
  EXPECT_LT(colourDistance(picture.mean(middle), sky), 0.01) << "drawn from afar";
  auto behind = scene(-1.2f);
  picture.draw(behind->scene(), kBrightSky);
  EXPECT_LT(colourDistance(picture.mean(kCanvasRect), sky), 0.01) << "drawn behind the camera";
  auto onAFace = scene(1.2f, true);
  picture.draw(onAFace->scene(), kBrightSky);
  EXPECT_LT(colourDistance(picture.mean(middle), sky), 0.01) << "drawn twice";
}

// Every button of the real menus and settings panels shows a word: a caption with text, fitted
// at a readable size, and ink where it is drawn.
void expectEveryButtonWorded(SceneRun& run, const std::string& under) {
  UiPicture picture(1920, 1080);
  picture.draw(run.scene());
  int buttons = 0;
  for (const Component* c : run.scene().components()) {
    const auto* b = dynamic_cast<const Button*>(c);
    if (!b || !b->isActiveAndEnabled()) continue;
    const SceneObject& o = b->object();
    if (!under.empty() && o.path().rfind(under, 0) != 0) continue;
    const Image* image = o.component<Image>();
    ASSERT_NE(image, nullptr) << o.path();
    ++buttons;
    const TextLabel* word = plateCaption(o);
    ASSERT_NE(word, nullptr) << o.path() << " has no word";
    EXPECT_GT(inkIn(picture, lettersOf(*word, *image), clampedColour(image->color)), 0.1)
        << o.path() << " draws no word";
  }
  EXPECT_GE(buttons, 3);
}

TEST(ScreenLook, EveryMenuButtonShowsItsWord) {
  for (const char* scene : {"Startup", "MainMenu1"}) {
    SceneRun run(scene);
    run.frames(2);
    expectEveryButtonWorded(run, "");
  }
}

TEST(ScreenLook, EverySettingsButtonShowsItsWord) {
  for (const char* scene : {"Town", "Countryside"}) {
    SceneRun run(scene);
    run.frames(2);
    run.scene().find("Settings/Panel")->setActive(true);
    run.frames(1);
    expectEveryButtonWorded(run, "Settings/Panel");
  }
}

}  // namespace
}  // namespace glowplug::test
