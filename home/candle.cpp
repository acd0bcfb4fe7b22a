#include "home/candle.h"

#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void Candle::reflect(Reflector<Candle>& r) {
  r.field("isOn", &Candle::isOn)
      .field("isConsumpted", &Candle::isConsumpted)
      .field("scale", &Candle::scale)
      .field("Condition", &Candle::Condition)
      .field("minCondition", &Candle::minCondition)
      .field("Consumption", &Candle::Consumption)
      .field("fire", &Candle::fire)
      .field("audioSource", &Candle::audioSource)
      .field("on", &Candle::on)
      .field("off", &Candle::off);
  r.op<&Candle::OnOff>("OnOff");
}

// Reported at creation, as an unlit candle starts disabled and so never starts before it is lit.
// An enabled candle that is not lit would burn down unseen and be found spent; say so once.
void Candle::onCreate() {
  reportMissingReferences(*this, {{fire, "fire"}}, "the flame never shows");
  reportMissingReferences(*this, {{audioSource, "audioSource"}, {on, "on"}, {off, "off"}},
                          "that sound is silent");
  if (!enabled() || isOn) return;
  engine().log(object().path() + "#Candle: starts enabled but not lit; it burns down unseen " +
               "(start an unlit candle with \"enabled\": false)");
}

void Candle::onFrame() {
  if (Condition > minCondition) {
    burnDown(engine().time().dt());
  } else {
    burnOut();
  }
}

void Candle::OnOff() {
  if (isConsumpted) return;
  isOn = !isOn;
  AudioClip* sound = isOn ? on : off;
  if (audioSource && sound) audioSource->PlayOneShot(sound);
  setEnabled(isOn);
  if (fire) fire->setActive(isOn);
}

void Candle::burnDown(float dt) {
  Condition -= dt * Consumption;
  scale = Condition / 100;
  object().setLocalScale(Vec3{1, scale, 1});
}

// Burnt down, it is no longer lit either: the flag follows the flame.
void Candle::burnOut() {
  if (fire) fire->setActive(false);
  isConsumpted = true;
  isOn = false;
  setEnabled(false);
}

}  // namespace glowplug
