// The flicker of a fire's light: every `TimerDuration` seconds the light takes a new random
// intensity between the two bounds. An interval of 0 (or one never passed) leaves the light as
// the scene set it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Light;

class BonfireFlicker : public Component {
  GLOWPLUG_COMPONENT(BonfireFlicker)

 public:
  float TimerTime = 0;            // seconds since the last change
  float LightIntensity = 0;       // the last intensity chosen
  float TimerDuration = 0;        // seconds between changes
  float MaxIntensity = 0;         // highest intensity drawn
  float MinIntensity = 0;         // lowest intensity drawn
  Light* BonfireLight = nullptr;  // the fire's light

  static void reflect(Reflector<BonfireFlicker>& r);

  void onFrame() override;

 private:
  void advanceTimer(float dt);
  void flicker();
};

}  // namespace glowplug
