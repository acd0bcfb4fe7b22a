// Where a sound is heard from: the listener is the first active camera; a source is quieter
// with distance and leans to the side it is on. Sources on the on-screen interface are not in
// the world and play centred at full volume.
#pragma once

#include <vector>

#include "engine/math.h"
#include "frontend/audio_voices.h"

namespace glowplug {

class Camera;
class SceneObject;

struct Listener {
  bool present = false;  // no camera: everything centred
  Vec3 position;
  Quat toLocal;  // world to listener directions
};

Listener listenerOf(const std::vector<Camera*>& cameras);
// Gains for a source at `worldPosition`, distance and direction both counted.
StereoGain placeAt(const Listener& listener, Vec3 worldPosition);
// True when the object or an ancestor carries a UI element (a button, an image).
bool onUserInterface(const SceneObject& object);

}  // namespace glowplug
