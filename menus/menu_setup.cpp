/*
 * Turns presses on the main menu's buttons into engine settings and scene loads. The quality
 * operations differ only in the level and flags they pass to setQuality, which changes the level
 * and recolours its three buttons together. The frame-rate button instead works from the FrameRate
 * flag, so flag, colour and cap have to change as one.
 */
#include "menus/menu_setup.h"

#include "core/scene_helpers.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "menus/menu_choices.h"

namespace glowplug {

namespace {

void mark(Image* image, bool chosen) {
  // A button left empty in the scene is skipped; the setting behind it still applies.
  if (image) image->color = chosen ? menu_choices::kMenuChosen : menu_choices::kMenuNotChosen;
}

}  // namespace

void MenuSetup::reflect(Reflector<MenuSetup>& r) {
  r.hidden("FrameRate", &MenuSetup::FrameRate)
      .field("NameOfLocation1", &MenuSetup::NameOfLocation1)
      .field("NameOfLocation2", &MenuSetup::NameOfLocation2)
      .field("LoadingScreen", &MenuSetup::LoadingScreen)
      .field("low", &MenuSetup::low)
      .field("good", &MenuSetup::good)
      .field("high", &MenuSetup::high)
      .field("fps", &MenuSetup::fps);
  r.op<&MenuSetup::Low>("Low")
      .op<&MenuSetup::Medium>("Medium")
      .op<&MenuSetup::High>("High")
      .op<&MenuSetup::HighFPS>("HighFPS")
      .op<&MenuSetup::LoadLocation1>("LoadLocation1")
      .op<&MenuSetup::LoadLocation2>("LoadLocation2")
      .op<&MenuSetup::QuitTheGame>("QuitTheGame");
}

void MenuSetup::onStart() {
  Medium();
  // The chosen mark and the 60 cap below match FrameRate's initial false, which is relied on here
  // and not set.
  mark(fps, true);
  engine().targetFrameRate = 60;
}

void MenuSetup::Low() {
  setQuality(menu_choices::kQualityLow, true, false, false);
}

void MenuSetup::Medium() {
  setQuality(menu_choices::kQualityMedium, false, true, false);
}

void MenuSetup::High() {
  setQuality(menu_choices::kQualityHigh, false, false, true);
}

void MenuSetup::HighFPS() {
  // The value before the flip decides both colour and cap. The first press finds false, stores
  // true, unmarks the button and caps at 30; the second finds true, marks it again and returns to
  // 60.
  const bool wasThirty = FrameRate;
  FrameRate = !FrameRate;
  mark(fps, wasThirty);
  engine().targetFrameRate = wasThirty ? 60 : 30;
}

void MenuSetup::LoadLocation1() {
  loadLocation(NameOfLocation1);
}

void MenuSetup::LoadLocation2() {
  loadLocation(NameOfLocation2);
}

void MenuSetup::QuitTheGame() {
  engine().quit();
  engine().log("Quit");
}

// Callers raise exactly one flag, the one for the button that stands for `level`; nothing here
// checks that the two agree.
void MenuSetup::setQuality(int level, bool lowChosen, bool goodChosen, bool highChosen) {
  engine().setQualityLevel(level);
  mark(low, lowChosen);
  mark(good, goodChosen);
  mark(high, highChosen);
}

// The load takes effect next frame, so the overlay shown after asking is still drawn once.
void MenuSetup::loadLocation(const std::string& name) {
  engine().loadScene(name);
  setActive(LoadingScreen, true);
}

}  // namespace glowplug
