/*
 * Drives a settings panel along two paths. Sliders are polled every frame, and their values go to
 * the labels, the camera and the snow effect; button operations act once per press, flipping a
 * flag or choosing a quality level and then updating the engine or scene to match. The flags are
 * not applied at start, so the scene's initial state has to agree with them. Quality is the
 * exception: its marks are taken from the engine when the component starts.
 */
#include "menus/airfield_setup.h"

#include "core/scene_helpers.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_effect.h"
#include "engine/scene_object.h"
#include "engine/terrain.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "menus/menu_choices.h"
#include "menus/settings_panel.h"

namespace glowplug {

namespace {

// Snow that falls per metre the emitter moves, as a share of the rate per second.
constexpr float kSnowPerDistanceShare = 0.67f;

// Colours a toggle's button from the flag's new value, so the caller flips the flag first.
void mark(Image* image, bool chosen) {
  if (image) image->color = chosen ? menu_choices::kPanelChosen : menu_choices::kTownNotChosen;
}

}  // namespace

void AirfieldSetup::reflect(Reflector<AirfieldSetup>& r) {
  r.hidden("EnableWoods", &AirfieldSetup::EnableWoods)
      .hidden("EnableFPSC", &AirfieldSetup::EnableFPSC)
      .hidden("EnableHighFPS", &AirfieldSetup::EnableHighFPS)
      .hidden("EnableTraffic", &AirfieldSetup::EnableTraffic)
      .field("isArrows", &AirfieldSetup::isArrows)
      .field("areSubtitles", &AirfieldSetup::areSubtitles)
      .hidden("RenderDistance", &AirfieldSetup::RenderDistance)
      .hidden("CameraSensitive", &AirfieldSetup::CameraSensitive)
      .hidden("SnowRate", &AirfieldSetup::SnowRate)
      .field("FPS_Counter", &AirfieldSetup::FPS_Counter)
      .field("LoadingScreen", &AirfieldSetup::LoadingScreen)
      .field("AxisPanel1", &AirfieldSetup::AxisPanel1)
      .field("AxisPanel2", &AirfieldSetup::AxisPanel2)
      .field("Traffic", &AirfieldSetup::Traffic)
      .field("CharacterCamera", &AirfieldSetup::CharacterCamera)
      .field("Set_Low", &AirfieldSetup::Set_Low)
      .field("Set_Med", &AirfieldSetup::Set_Med)
      .field("Set_High", &AirfieldSetup::Set_High)
      .field("Set_Subtitles", &AirfieldSetup::Set_Subtitles)
      .field("RenderDistText", &AirfieldSetup::RenderDistText)
      .field("CameraSensitiveText", &AirfieldSetup::CameraSensitiveText)
      .field("SnowRateText", &AirfieldSetup::SnowRateText)
      .field("TheSubtitleText", &AirfieldSetup::TheSubtitleText)
      .field("RenderDistSlider", &AirfieldSetup::RenderDistSlider)
      .field("SliderSensitive", &AirfieldSetup::SliderSensitive)
      .field("SnowRateSlider", &AirfieldSetup::SnowRateSlider)
      .field("MainTerrain", &AirfieldSetup::MainTerrain)
      .field("Snow", &AirfieldSetup::Snow);
  r.op<&AirfieldSetup::SetQualityLow>("SetQualityLow")
      .op<&AirfieldSetup::SetQualityMedium>("SetQualityMedium")
      .op<&AirfieldSetup::SetQualityHigh>("SetQualityHigh")
      .op<&AirfieldSetup::SwitchOffSubtitles>("SwitchOffSubtitles")
      .op<&AirfieldSetup::EnableTrees>("EnableTrees")
      .op<&AirfieldSetup::EnableFPSCounter>("EnableFPSCounter")
      .op<&AirfieldSetup::EnableHighFrameCount>("EnableHighFrameCount")
      .op<&AirfieldSetup::ChangeCarControlls>("ChangeCarControlls")
      .op<&AirfieldSetup::EnableTrafficSys>("EnableTrafficSys")
      .op<&AirfieldSetup::QuitToMenu>("QuitToMenu")
      .op<&AirfieldSetup::QuitFromGame>("QuitFromGame");
}

// The quality outlives scenes: whatever the menu or an earlier visit chose is what the buttons
// must show, not the marks the scene was drawn with.
void AirfieldSetup::onStart() {
  // Only the marks change here; going through setQuality would also set the engine's level again.
  markQuality(engine().qualityLevel());
}

// Applied every frame whether or not a slider moved, so the sliders' start values in the scene
// decide the start state.
void AirfieldSetup::onFrame() {
  // These fields are only copies of the sliders, so a value written to them elsewhere lasts until
  // the next frame.
  RenderDistance = sliderValue(RenderDistSlider);
  CameraSensitive = sliderValue(SliderSensitive);
  SnowRate = sliderValue(SnowRateSlider);
  showOneDecimal(RenderDistText, RenderDistance);
  showOneDecimal(CameraSensitiveText, CameraSensitive);
  showOneDecimal(SnowRateText, SnowRate);
  applyRenderDistance(CharacterCamera, RenderDistance);
  applyLookSensitivity(CharacterCamera, CameraSensitive);
  if (Snow) {
    Snow->rateOverTime = SnowRate;
    // Derived from the same slider so that both rates rise together and reach zero together: 100
    // particles per second gives 67 per metre.
    Snow->rateOverDistance = SnowRate * kSnowPerDistanceShare;
  }
}

void AirfieldSetup::SetQualityLow() {
  setQuality(menu_choices::kQualityLow);
}

void AirfieldSetup::SetQualityMedium() {
  setQuality(menu_choices::kQualityMedium);
}

void AirfieldSetup::SetQualityHigh() {
  setQuality(menu_choices::kQualityHigh);
}

void AirfieldSetup::SwitchOffSubtitles() {
  areSubtitles = !areSubtitles;
  mark(Set_Subtitles, areSubtitles);
  // A line already on screen goes at once; the subtitles component shows none while off.
  if (!areSubtitles && TheSubtitleText) TheSubtitleText->setText("");
}

void AirfieldSetup::EnableTrees() {
  // The flag runs opposite to the drawing: true means the trees are hidden. Its old value is
  // therefore the new drawing state, so the first press turns false into true and stops the
  // drawing.
  const bool wasOff = EnableWoods;
  EnableWoods = !EnableWoods;
  if (MainTerrain) MainTerrain->drawTreesAndFoliage = wasOff;
}

void AirfieldSetup::EnableFPSCounter() {
  EnableFPSC = !EnableFPSC;
  setActive(FPS_Counter, EnableFPSC);
}

void AirfieldSetup::EnableHighFrameCount() {
  EnableHighFPS = !EnableHighFPS;
  // The flag starts true, so the first press lowers the cap to 30; onStart sets no cap, so the
  // panel leaves the engine's own in force until then.
  engine().targetFrameRate = EnableHighFPS ? 60 : 30;
}

void AirfieldSetup::ChangeCarControlls() {
  isArrows = !isArrows;
  setActive(AxisPanel1, !isArrows);
  setActive(AxisPanel2, isArrows);
}

void AirfieldSetup::EnableTrafficSys() {
  EnableTraffic = !EnableTraffic;
  setActive(Traffic, EnableTraffic);
}

void AirfieldSetup::QuitToMenu() {
  // LoadingScreen is used after this call, so the call must return with the current scene still
  // alive.
  engine().loadScene("MainMenu1");
  setActive(LoadingScreen, true);
}

void AirfieldSetup::QuitFromGame() {
  engine().quit();
}

void AirfieldSetup::setQuality(int level) {
  engine().setQualityLevel(level);
  // The marks follow the requested level, not one read back from the engine.
  markQuality(level);
}

void AirfieldSetup::markQuality(int level) {
  // The qualifier is needed: inside the class the plain name finds this one-argument member, which
  // hides the free function, and the call would not compile.
  glowplug::markQuality(level, Set_Low, Set_Med, Set_High, menu_choices::kTownNotChosen);
}

}  // namespace glowplug
