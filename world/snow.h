// The weather of a location: snow falling with fog, or clear air without it. An even chance at
// the start of the scene picks one; every sleep in the town flips it. Only whether the fog is on
// is set here; how thick it is stays the scene's (the countryside's clock ramps it).
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Snow : public Component {
  GLOWPLUG_COMPONENT(Snow)

 public:
  bool isSnow = false;          // it is snowing: the snowfall shows and the fog is on
  SceneObject* snow = nullptr;  // the snowfall, active exactly while it snows

  void onStart() override;
  // Snow turns to clear air and clear air to snow; called by the town's sleeper.
  void ChangeWeatherCondition();

  static void reflect(Reflector<Snow>& r);

 private:
  void applyWeather();
};

}  // namespace glowplug
