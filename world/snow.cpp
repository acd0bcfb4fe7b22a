#include "world/snow.h"

#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "engine/scene.h"

namespace glowplug {

void Snow::reflect(Reflector<Snow>& r) {
  r.field("isSnow", &Snow::isSnow)
      .field("snow", &Snow::snow)
      .required("no snow falls, only the fog comes and goes");
  r.op<&Snow::ChangeWeatherCondition>("ChangeWeatherCondition");
}

// An even chance, a draw of exactly one half counting as snow.
void Snow::onStart() {
  isSnow = drawValue(*this) >= 0.5f;
  applyWeather();
}

void Snow::ChangeWeatherCondition() {
  isSnow = !isSnow;
  applyWeather();
}

// The fog is only switched: its density and colour stay the scene's.
void Snow::applyWeather() {
  setActive(snow, isSnow);
  scene().renderSettings.fog = isSnow;
}

}  // namespace glowplug
