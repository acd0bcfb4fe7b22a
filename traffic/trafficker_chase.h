// The trafficker's start trigger: a volume on a road the taxi takes at night. The taxi driving
// into it late at night wakes the trafficker's car and arms the telephone's spooky call; the
// trigger then switches itself off, so this happens once a scene. At other hours it stays armed.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class DayCycle;
class PhoneProcessingUnit;
class TraffickerAI;

class TraffickerChase : public Component {
  GLOWPLUG_COMPONENT(TraffickerChase)

 public:
  std::string NameOfVictim = "Car";          // tag of the body that starts the chase (the taxi)
  DayCycle* DayNightScript = nullptr;        // the town's clock, whose hour is read
  TraffickerAI* TraffickerScript = nullptr;  // the trafficker's car that wakes
  PhoneProcessingUnit* PhoneProcessorMain = nullptr;  // the telephone whose spooky call is armed

  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflector<TraffickerChase>& r);
};

}  // namespace glowplug
