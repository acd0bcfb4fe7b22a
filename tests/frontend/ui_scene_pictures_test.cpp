// The real menus and the town's controls, drawn as a player sees them (PNGs in /tmp to look at):
// every label that shows text keeps all of it at a readable size (buttons' words on their part
// of the plate), and every button shows a pictogram or a plain plate, never its sprite's name.
#include <string>

#include "car/car_parenter.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "frontend/font.h"
#include "frontend/ui_captions.h"
#include "frontend/ui_pictograms.h"
#include "frontend/ui_text_layout.h"
#include "tests/frontend/ui_picture.h"

namespace glowplug::test {
namespace {

// A daytime sky over the town, so that light and dark widgets both show.
constexpr Color kWorld{0.5f, 0.62f, 0.75f, 1};

const Font& font() {
  static const Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

// The button whose image shows `sprite`, pressed as a tap would in the next input phase.
void press(SceneRun& run, const std::string& sprite) {
  for (Component* c : run.scene().components()) {
    const auto* image = dynamic_cast<Image*>(c);
    if (!image || image->sprite != sprite || !image->isActiveAndEnabled()) continue;
    Button* button = image->object().component<Button>();
    ASSERT_NE(button, nullptr) << sprite;
    run.engine().queueInput([button] { button->Click(); });
    run.frames(30);
    return;
  }
  FAIL() << "no shown button with the picture " << sprite;
}

void expectEveryLabelReadable(const Scene& scene) {
  for (const Component* c : scene.components()) {
    const auto* label = dynamic_cast<const TextLabel*>(c);
    if (!label || !label->isActiveAndEnabled() || label->text().empty()) continue;
    if (isWorldLabel(*label)) continue;  // drawn in the world, not on the screen
    // A button's word is fitted to its part of the plate.
    const Image* plate = captionPlate(*label);
    const Rect box = plate ? captionBox(*plate) : textBox(label->rect);
    const std::u32string text = decodeUtf8(label->text());
    const TextLayout layout = fitText(font(), text, box.width, box.height, maxTextSize(*label));
    std::u32string shown;
    for (const auto& line : layout.lines) shown += line;
    std::u32string wanted;
    for (const char32_t ch : text) {
      if (ch != U' ' && ch != U'\n') wanted += ch;
    }
    std::erase(shown, U' ');
    EXPECT_EQ(shown, wanted) << label->object().name() << " loses text: " << label->text();
    EXPECT_GE(layout.size, kMinTextSize) << label->object().name();
  }
}

void expectEveryPictureDrawable(const Scene& scene) {
  for (const Component* c : scene.components()) {
    const auto* image = dynamic_cast<const Image*>(c);
    if (!image || !image->isActiveAndEnabled() || image->sprite.empty()) continue;
    EXPECT_TRUE(hasPictogram(image->sprite) || image->sprite == "loading" ||
                image->sprite == kBackdropSprite)
        << image->sprite;
  }
}

void show(SceneRun& run, const std::string& file, int width = 1920, int height = 1080) {
  UiPicture picture(width, height);
  picture.draw(run.scene(), kWorld);
  picture.savePng(file);
  expectEveryLabelReadable(run.scene());
  expectEveryPictureDrawable(run.scene());
  gl::check("drawing a real scene's UI");
}

TEST(UiScenePictures, TheStartupWarning) {
  SceneRun run("Startup");
  run.frames(2);
  show(run, "/tmp/ui_startup.png");
}

TEST(UiScenePictures, TheMainMenu) {
  SceneRun run("MainMenu1");
  run.frames(2);
  show(run, "/tmp/ui_main_menu.png");
}

TEST(UiScenePictures, TheTownOnFootAndItsSettings) {
  SceneRun run("Town");
  run.frames(30);
  show(run, "/tmp/ui_town_on_foot.png");
  press(run, "gear");
  show(run, "/tmp/ui_town_settings.png");
  // A small phone: the same panel at a quarter of the pixels.
  show(run, "/tmp/ui_town_settings_small.png", 854, 480);
}

TEST(UiScenePictures, TheTownSeatedInTheTaxi) {
  SceneRun run("Town");
  run.frames(30);
  // Standing at the driver's door, as a walk to the taxi would leave the player.
  SceneObject* zone = run.scene().find("Taxi/DriverZone");
  ASSERT_NE(zone, nullptr);
  zone->component<CarParenter>()->IsInZone = true;
  run.scene().find("Taxi/SeatButton")->setActive(true);  // shown in the driver's place
  press(run, "seat");
  show(run, "/tmp/ui_town_seated.png");
}

TEST(UiScenePictures, TheCountryside) {
  SceneRun run("Countryside");
  run.frames(30);
  show(run, "/tmp/ui_countryside.png");
}

}  // namespace
}  // namespace glowplug::test
