#include "traffic/trafficker_chase.h"

#include "core/time_windows.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "taxi/phone_processing_unit.h"
#include "traffic/trafficker_ai.h"
#include "world/day_cycle.h"

namespace glowplug {

namespace {

// Late at night: from half past ten to about six minutes past three in the town's clock.
bool traffickerHours(float t) {
  return between(t, 22.5f, 24.0f) || between(t, 0.0f, 3.1f);
}

}  // namespace

void TraffickerChase::reflect(Reflector<TraffickerChase>& r) {
  using T = TraffickerChase;
  r.field("NameOfVictim", &T::NameOfVictim)
      .field("DayNightScript", &T::DayNightScript)
      .required("the trigger never knows it is night and never fires")
      .field("TraffickerScript", &T::TraffickerScript)
      .required("no car wakes")
      .field("PhoneProcessorMain", &T::PhoneProcessorMain)
      .required("the telephone's spooky call is not armed");
}

// The trigger goes out before it calls on, so a second body of the taxi entering in the same
// step finds it gone and the start happens once.
void TraffickerChase::onTriggerEnter(Collider& other) {
  if (other.object().tag() != NameOfVictim) return;
  if (!DayNightScript || !traffickerHours(DayNightScript->RealTime)) return;
  object().setActive(false);
  if (TraffickerScript) TraffickerScript->StartUpTheEngine();
  if (PhoneProcessorMain) PhoneProcessorMain->SpookyCAllOut();
}

}  // namespace glowplug
