// A candle that is lit and blown out at its interaction target. While lit it burns down and
// shrinks (its own object's height follows what is left); once it is down to `minCondition` it
// goes out for good. The component runs only while the candle burns: it starts disabled unless
// the scene lights it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class Candle : public Component {
  GLOWPLUG_COMPONENT(Candle)

 public:
  bool isOn = false;                   // the candle is lit
  bool isConsumpted = false;           // it has burnt down and can no longer be lit
  float scale = 0;                     // present height factor, Condition / 100
  float Condition = 100;               // what is left, percent of the full height
  float minCondition = 20;             // percent left at which it goes out for good
  float Consumption = 2;               // percent burnt per second while lit
  SceneObject* fire = nullptr;         // the flame
  AudioSource* audioSource = nullptr;  // plays the lighting and blowing-out sounds
  AudioClip* on = nullptr;             // lighting
  AudioClip* off = nullptr;            // blowing out

  static void reflect(Reflector<Candle>& r);

  void onCreate() override;
  void onFrame() override;

  void OnOff();

 private:
  void burnDown(float dt);
  void burnOut();
};

}  // namespace glowplug
