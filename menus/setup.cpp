#include "menus/setup.h"

#include "core/scene_helpers.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_effect.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "menus/menu_choices.h"
#include "menus/settings_panel.h"

namespace glowplug {

void Setup::reflect(Reflector<Setup>& r) {
  r.hidden("Woods", &Setup::Woods)
      .hidden("isUI", &Setup::isUI)
      .hidden("isFPS", &Setup::isFPS)
      .hidden("isTraffic", &Setup::isTraffic)
      .hidden("lenthOfImages", &Setup::lenthOfImages)
      .hidden("trafficLenth", &Setup::trafficLenth)
      .hidden("Render", &Setup::Render)
      .hidden("Snow", &Setup::Snow)
      .hidden("Sensitive", &Setup::Sensitive)
      .field("low", &Setup::low)
      .field("medium", &Setup::medium)
      .field("high", &Setup::high)
      .field("UI", &Setup::UI)
      .field("renderSlider", &Setup::renderSlider)
      .field("snowSlider", &Setup::snowSlider)
      .field("sliderSensitive", &Setup::sliderSensitive)
      .field("renderText", &Setup::renderText)
      .field("snowText", &Setup::snowText)
      .field("sensitiveText", &Setup::sensitiveText)
      .field("MainWoods", &Setup::MainWoods)
      .field("FPSmeter", &Setup::FPSmeter)
      .field("Traffic", &Setup::Traffic)
      .field("LoadingScreen", &Setup::LoadingScreen)
      .field("FPScamera", &Setup::FPScamera)
      .field("snowSystem", &Setup::snowSystem);
  r.op<&Setup::Low>("Low")
      .op<&Setup::Medium>("Medium")
      .op<&Setup::High>("High")
      .op<&Setup::EnableWoods>("EnableWoods")
      .op<&Setup::EnableFPSmeter>("EnableFPSmeter")
      .op<&Setup::EnableUI>("EnableUI")
      .op<&Setup::EnableTraffic>("EnableTraffic")
      .op<&Setup::ExitToMenu>("ExitToMenu")
      .op<&Setup::ExutFromTheGame>("ExutFromTheGame");
}

void Setup::onStart() {
  Medium();
}

// Applied every frame whether or not a slider moved, so the sliders' start values in the scene
// decide the start state. The snow's rate over distance is left as the scene set it.
void Setup::onFrame() {
  Render = sliderValue(renderSlider);
  Sensitive = sliderValue(sliderSensitive);
  Snow = sliderValue(snowSlider);
  showOneDecimal(renderText, Render);
  showOneDecimal(sensitiveText, Sensitive);
  showOneDecimal(snowText, Snow);
  applyRenderDistance(FPScamera, Render);
  applyLookSensitivity(FPScamera, Sensitive);
  if (snowSystem) snowSystem->rateOverTime = Snow;
}

void Setup::Low() {
  setQuality(menu_choices::kQualityLow);
}

void Setup::Medium() {
  setQuality(menu_choices::kQualityMedium);
}

void Setup::High() {
  setQuality(menu_choices::kQualityHigh);
}

void Setup::EnableWoods() {
  Woods = !Woods;
  setActive(MainWoods, Woods);
}

void Setup::EnableFPSmeter() {
  isFPS = !isFPS;
  setActive(FPSmeter, isFPS);
}

void Setup::EnableUI() {
  isUI = !isUI;
  const int count = static_cast<int>(UI.size());
  for (lenthOfImages = 0; lenthOfImages < count; ++lenthOfImages) {
    if (Image* image = UI[static_cast<size_t>(lenthOfImages)]) image->setEnabled(isUI);
  }
}

void Setup::EnableTraffic() {
  isTraffic = !isTraffic;
  const int count = static_cast<int>(Traffic.size());
  for (trafficLenth = 0; trafficLenth < count; ++trafficLenth) {
    setActive(Traffic[static_cast<size_t>(trafficLenth)], isTraffic);
  }
}

// The overlay goes up before the load is asked for; the load takes effect next frame, so the
// overlay is drawn once over the old scene.
void Setup::ExitToMenu() {
  setActive(LoadingScreen, true);
  engine().loadScene("MainMenu1");
}

void Setup::ExutFromTheGame() {
  engine().quit();
}

// The level and its marks change together, so the buttons always show the level in force.
void Setup::setQuality(int level) {
  engine().setQualityLevel(level);
  markQuality(level, low, medium, high, menu_choices::kCottageNotChosen);
}

}  // namespace glowplug
