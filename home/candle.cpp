#include "home/candle.h"

#include "core/scene_helpers.h"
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
      .required("the flame never shows")
      .field("audioSource", &Candle::audioSource)
      .required("that sound is silent")
      .field("on", &Candle::on)
      .required("that sound is silent")
      .field("off", &Candle::off)
      .required("that sound is silent");
  r.op<&Candle::OnOff>("OnOff");
}

// Checked at creation, as an unlit candle starts disabled and so never starts before it is lit.
// An enabled candle that is not lit would burn down unseen and be found spent; say so once.
void Candle::onCreate() {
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
  playOneShot(audioSource, sound);
  setEnabled(isOn);
  setActive(fire, isOn);
}

void Candle::burnDown(float dt) {
  Condition -= dt * Consumption;
  scale = Condition / 100;
  object().setLocalScale(Vec3{1, scale, 1});
}

// Burnt down, it is no longer lit either: the flag follows the flame.
void Candle::burnOut() {
  setActive(fire, false);
  isConsumpted = true;
  isOn = false;
  setEnabled(false);
}

}  // namespace glowplug
