// An emitter of particles (water from a tap, flames, exhaust, snow). Only whether it emits and
// how fast matter to the game; the particles themselves are a front-end's business.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class ParticleEffect : public Component {
  GLOWPLUG_COMPONENT(ParticleEffect)

 public:
  float rateOverTime = 10;     // particles per second
  float rateOverDistance = 0;  // particles per metre the emitter moves
  bool playOnAwake = true;     // starts emitting whenever the effect becomes active and enabled

  static void reflect(Reflector<ParticleEffect>& r);

  void Play();  // starts emitting; nothing on an inactive effect
  void Stop();  // stops emitting
  bool isPlaying() const { return playing_; }

  void onEnable() override;
  void onDisable() override;

 private:
  bool playing_ = false;  // emitting, from Play (or playOnAwake) until Stop or disabling
};

}  // namespace glowplug
