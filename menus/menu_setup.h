// The main menu: graphics quality, the frame-rate cap, loading either location, quitting. It
// applies its own start values every time the menu scene starts; nothing is remembered.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Image;

class MenuSetup : public Component {
  GLOWPLUG_COMPONENT(MenuSetup)

 private:
  bool FrameRate = false;  // false while the cap is 60 frames per second, true while 30

 public:
  std::string NameOfLocation1;           // scene name of the first location
  std::string NameOfLocation2;           // scene name of the second location
  SceneObject* LoadingScreen = nullptr;  // loading overlay, shown when a location loads
  Image* low = nullptr;                  // low quality button
  Image* good = nullptr;                 // medium quality button
  Image* high = nullptr;                 // high quality button
  Image* fps = nullptr;                  // frame-rate toggle button

  void onStart() override;
  void Low();
  void Medium();
  void High();
  void HighFPS();
  void LoadLocation1();
  void LoadLocation2();
  void QuitTheGame();

  static void reflect(Reflector<MenuSetup>& r);

 private:
  void setQuality(int level, bool lowChosen, bool goodChosen, bool highChosen);
  void loadLocation(const std::string& name);
};

}  // namespace glowplug
