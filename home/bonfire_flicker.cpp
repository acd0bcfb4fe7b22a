#include "home/bonfire_flicker.h"

#include "core/random_draws.h"
#include "engine/engine.h"
#include "engine/light.h"

namespace glowplug {

void BonfireFlicker::reflect(Reflector<BonfireFlicker>& r) {
  r.field("TimerTime", &BonfireFlicker::TimerTime)
      .field("LightIntensity", &BonfireFlicker::LightIntensity)
      .field("TimerDuration", &BonfireFlicker::TimerDuration)
      .field("MaxIntensity", &BonfireFlicker::MaxIntensity)
      .field("MinIntensity", &BonfireFlicker::MinIntensity)
      .field("BonfireLight", &BonfireFlicker::BonfireLight)
      .required("the fire does not flicker");
}

// Reaching the interval is enough: at 60 frames a second six frames add up to exactly 0.1, and
// waiting to pass it would leave the timer parked there for good. An interval of 0 never flickers.
void BonfireFlicker::onFrame() {
  advanceTimer(engine().time().dt());
  if (TimerDuration > 0 && TimerTime >= TimerDuration) flicker();
}

void BonfireFlicker::advanceTimer(float dt) {
  if (TimerTime < TimerDuration) TimerTime += dt;
}

void BonfireFlicker::flicker() {
  TimerTime = 0;
  LightIntensity = drawRange(*this, MinIntensity, MaxIntensity);
  if (BonfireLight) BonfireLight->intensity = LightIntensity;
}

}  // namespace glowplug
