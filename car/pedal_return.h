// The spring of an on-screen pedal: when the finger lifts from the pedal's slider, the slider goes
// back to 0, so the powertrain reads no throttle or no brake. The component sits on the slider's
// own object, where the slider's pointer up reaches it too.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Slider;

class PedalReturn : public Component {
  GLOWPLUG_COMPONENT(PedalReturn)

 public:
  Slider* slider = nullptr;  // the slider on the same object, found when the component starts

  static void reflect(Reflector<PedalReturn>& r);

  void onStart() override;
  void onPointerUp(const PointerEvent& event) override;
};

}  // namespace glowplug
