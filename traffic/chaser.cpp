/*
 * Turns a tagged body's entry into the trigger into a ChaseMe call on one driver.
 */
#include "traffic/chaser.h"

#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "traffic/traffic_ai.h"

namespace glowplug {

void Chaser::reflect(Reflector<Chaser>& r) {
  r.field("NameOfVictim", &Chaser::NameOfVictim)
      .field("TrafficScript", &Chaser::TrafficScript)
      .required("nothing is set chasing");
}

void Chaser::onTriggerEnter(Collider& other) {
  // Leaving the volume does not end the chase; the driver's own ChaseDuration count does.
  if (TrafficScript && other.object().tag() == NameOfVictim) TrafficScript->ChaseMe();
}

}  // namespace glowplug
