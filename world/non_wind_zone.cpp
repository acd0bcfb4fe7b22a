/*
 * Sets the volume of one audio source from trigger events: a body whose tag equals Tag brings it
 * to MinVol on entering and to MaxVol on leaving.
 */
#include "world/non_wind_zone.h"

#include "engine/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace glowplug {

void NonWindZone::reflect(Reflector<NonWindZone>& r) {
  r.field("MaxVol", &NonWindZone::MaxVol)
      .field("MinVol", &NonWindZone::MinVol)
      .field("Tag", &NonWindZone::Tag)
      .field("audioSource", &NonWindZone::audioSource)
      .required("the wind sounds the same indoors and out");
}

void NonWindZone::onTriggerEnter(Collider& other) {
  if (other.object().tag() == Tag) setWindVolume(MinVol);
}

void NonWindZone::onTriggerExit(Collider& other) {
  if (other.object().tag() == Tag) setWindVolume(MaxVol);
}

void NonWindZone::setWindVolume(float volume) {
  // The level is set in one step, with no fade; without a source the crossing changes nothing.
  if (audioSource) audioSource->volume = volume;
}

}  // namespace glowplug
