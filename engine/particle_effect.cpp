/*
 * Keeps one playing flag, switched by the Play and Stop operations and by enabling and disabling.
 */
#include "engine/particle_effect.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void ParticleEffect::reflect(Reflector<ParticleEffect>& r) {
  r.field("rateOverTime", &ParticleEffect::rateOverTime)
      .field("rateOverDistance", &ParticleEffect::rateOverDistance)
      .field("playOnAwake", &ParticleEffect::playOnAwake)
      .hidden("playing", &ParticleEffect::playing_)
      .op<&ParticleEffect::Play>("Play")
      .op<&ParticleEffect::Stop>("Stop");
}

void ParticleEffect::Play() {
  // A call while inactive or disabled is dropped, not remembered: enabling later starts the effect
  // only through playOnAwake.
  if (isActiveAndEnabled()) playing_ = true;
}

void ParticleEffect::Stop() {
  playing_ = false;
}

void ParticleEffect::onEnable() {
  if (playOnAwake) Play();
}

// Clears the flag, so re-enabling does not resume an effect started by hand.
void ParticleEffect::onDisable() {
  playing_ = false;
}

}  // namespace glowplug
