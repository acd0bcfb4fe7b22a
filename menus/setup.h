// The second location's settings panel: quality, render distance, look sensitivity, snowfall,
// the woods, the on-screen images, the frame counter, traffic, back to the menu and quitting.
// Its toggles act from their own starting flags and never read the scene back.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Camera;
class Image;
class ParticleEffect;
class Slider;
class TextLabel;

class Setup : public Component {
  GLOWPLUG_COMPONENT(Setup)

 private:
  bool Woods = false;     // woods toggle: MainWoods is active exactly while it is true
  bool isUI = true;       // the images of UI are shown
  bool isFPS = false;     // the frame counter is shown
  bool isTraffic = true;  // the traffic is on
  int lenthOfImages = 0;  // loop index over UI
  int trafficLenth = 0;   // loop index over Traffic
  float Render = 0;       // last render-distance slider value, metres
  float Snow = 0;         // last snowfall slider value, particles per second
  float Sensitive = 0;    // last look-sensitivity slider value

 public:
  Image* low = nullptr;                  // low quality button
  Image* medium = nullptr;               // medium quality button
  Image* high = nullptr;                 // high quality button
  std::vector<Image*> UI;                // on-screen images switched together
  Slider* renderSlider = nullptr;        // render distance, metres
  Slider* snowSlider = nullptr;          // snowfall, particles per second
  Slider* sliderSensitive = nullptr;     // look sensitivity
  TextLabel* renderText = nullptr;       // render distance value label
  TextLabel* snowText = nullptr;         // snowfall value label
  TextLabel* sensitiveText = nullptr;    // sensitivity value label
  SceneObject* MainWoods = nullptr;      // the woods
  SceneObject* FPSmeter = nullptr;       // the frame counter display
  std::vector<SceneObject*> Traffic;     // the traffic objects
  SceneObject* LoadingScreen = nullptr;  // loading overlay
  Camera* FPScamera = nullptr;           // the player's camera; its object has the Mouse look
  ParticleEffect* snowSystem = nullptr;  // the snowfall effect

  void onStart() override;
  void onFrame() override;
  void Low();
  void Medium();
  void High();
  void EnableWoods();
  void EnableFPSmeter();
  void EnableUI();
  void EnableTraffic();
  void ExitToMenu();
  void ExutFromTheGame();

  static void reflect(Reflector<Setup>& r);

 private:
  void setQuality(int level);
};

}  // namespace glowplug
