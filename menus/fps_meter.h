// The frame counter: every `updateTime` seconds it shows the frames per second of that stretch.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class TextLabel;

class FPS_meter : public Component {
  GLOWPLUG_COMPONENT(FPS_meter)

 private:
  int FPS = 0;           // last shown value, frames per second
  float time = 0;        // seconds accumulated since the last reading
  float FrameCount = 0;  // frames counted since the last reading

 public:
  float updateTime = 1;           // seconds per reading
  TextLabel* FPS_Text = nullptr;  // where the reading is shown

  void onFrame() override;

  static void reflect(Reflector<FPS_meter>& r);
};

}  // namespace glowplug
