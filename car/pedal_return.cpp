#include "car/pedal_return.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"

namespace glowplug {

void PedalReturn::reflect(Reflector<PedalReturn>& r) {
  r.hidden("slider", &PedalReturn::slider);
}

void PedalReturn::onStart() {
  slider = object().component<Slider>();
  if (!slider) {
    engine().log(object().path() +
                 "#PedalReturn: no Slider on this object; there is no pedal to spring back");
  }
}

// The up arrives in the input phase, before the frame hooks, so the pedal reads 0 from this
// frame on. The slider lets go of the finger on the same up and leaves its value alone, so the
// order of the two components on the object does not matter.
void PedalReturn::onPointerUp(const PointerEvent& /*event*/) {
  if (slider) slider->setValue(0);
}

}  // namespace glowplug
