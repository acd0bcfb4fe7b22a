// The town's settings panel: quality, render distance, look sensitivity, snowfall, trees, the
// frame counter, the frame-rate cap, subtitles, the car control layout, traffic, back to the menu
// and quitting. Its toggles act from their own starting flags and never read the engine back; only
// the quality buttons, at start, mark the level in force, which the menu chose.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Camera;
class Image;
class ParticleEffect;
class Slider;
class Terrain;
class TextLabel;

class AirfieldSetup : public Component {
  GLOWPLUG_COMPONENT(AirfieldSetup)

 private:
  bool EnableWoods = false;   // trees toggle; the terrain draws trees while it is false
  bool EnableFPSC = false;    // the frame counter is shown
  bool EnableHighFPS = true;  // the frame-rate cap is 60 (false: 30)
  bool EnableTraffic = true;  // the traffic is on

 public:
  bool isArrows = false;      // car steering by the on-screen arrows (AxisPanel2)
  bool areSubtitles = false;  // subtitles are shown

 private:
  float RenderDistance = 0;   // last render-distance slider value, metres
  float CameraSensitive = 0;  // last look-sensitivity slider value
  float SnowRate = 0;         // last snowfall slider value, particles per second

 public:
  SceneObject* FPS_Counter = nullptr;        // the frame counter display
  SceneObject* LoadingScreen = nullptr;      // loading overlay
  SceneObject* AxisPanel1 = nullptr;         // on-screen car controls used without arrows
  SceneObject* AxisPanel2 = nullptr;         // on-screen arrow controls
  SceneObject* Traffic = nullptr;            // holds every traffic car
  Camera* CharacterCamera = nullptr;         // the player's camera; its object has the Mouse look
  Image* Set_Low = nullptr;                  // low quality button
  Image* Set_Med = nullptr;                  // medium quality button
  Image* Set_High = nullptr;                 // high quality button
  Image* Set_Subtitles = nullptr;            // subtitles button
  TextLabel* RenderDistText = nullptr;       // render distance value label
  TextLabel* CameraSensitiveText = nullptr;  // sensitivity value label
  TextLabel* SnowRateText = nullptr;         // snowfall value label
  TextLabel* TheSubtitleText = nullptr;      // the subtitle line, emptied when subtitles go off
  Slider* RenderDistSlider = nullptr;        // render distance, metres
  Slider* SliderSensitive = nullptr;         // look sensitivity
  Slider* SnowRateSlider = nullptr;          // snowfall, particles per second
  Terrain* MainTerrain = nullptr;            // the town's terrain
  ParticleEffect* Snow = nullptr;            // the snowfall effect

  void onStart() override;
  void onFrame() override;
  void SetQualityLow();
  void SetQualityMedium();
  void SetQualityHigh();
  void SwitchOffSubtitles();
  void EnableTrees();
  void EnableFPSCounter();
  void EnableHighFrameCount();
  void ChangeCarControlls();
  void EnableTrafficSys();
  void QuitToMenu();
  void QuitFromGame();

  static void reflect(Reflector<AirfieldSetup>& r);

 private:
  void setQuality(int level);
  void markQuality(int level);
};

}  // namespace glowplug
