/*
 * Switches a list of scene objects on or off together as a tagged body crosses the trigger: both
 * handlers filter by PlayerTag and pass the wanted state to showObjects.
 */
#include "world/optimizer.h"

#include "core/scene_helpers.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace glowplug {

void Optimizer::reflect(Reflector<Optimizer>& r) {
  r.hidden("ObjectsArray", &Optimizer::ObjectsArray)
      .field("PlayerTag", &Optimizer::PlayerTag)
      .field("objects", &Optimizer::objects);
}

// Any other body (the car, a thrown bucket) neither opens nor closes the zone.
void Optimizer::onTriggerEnter(Collider& other) {
  if (other.object().tag() == PlayerTag) showObjects(true);
}

void Optimizer::onTriggerExit(Collider& other) {
  if (other.object().tag() == PlayerTag) showObjects(false);
}

void Optimizer::showObjects(bool shown) {
  // Read once before the pass, as an int to match the member index; an empty list sets that index
  // to 0 and switches nothing.
  const int count = static_cast<int>(objects.size());
  for (ObjectsArray = 0; ObjectsArray < count; ++ObjectsArray) {
    setActive(objects[static_cast<size_t>(ObjectsArray)], shown);
  }
}

}  // namespace glowplug
