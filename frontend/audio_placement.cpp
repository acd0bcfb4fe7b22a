#include "frontend/audio_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui_element.h"

namespace glowplug {
namespace {

constexpr float kFullVolumeWithin = 1.5f;  // metres: as loud as it gets
constexpr float kFadeOutFrom = 40;         // metres: from here it fades to nothing ...
constexpr float kSilentBeyond = 60;        // ... reached here
// How far a source fully to one side leans: the far ear still hears some of it.
constexpr float kPanWidth = 0.75f;

float distanceGain(float distance) {
  if (distance >= kSilentBeyond) return 0;
  const float falloff = distance <= kFullVolumeWithin ? 1.0f : kFullVolumeWithin / distance;
  const float fade = 1 - mathf::inverseLerp(kFadeOutFrom, kSilentBeyond, distance);
  return falloff * fade * fade * (3 - 2 * fade);  // smoothstep: no edge at 40 m
}

}  // namespace

Listener listenerOf(const std::vector<Camera*>& cameras) {
  for (const Camera* camera : cameras) {
    if (!camera->isActiveAndEnabled()) continue;
    const SceneObject& o = camera->object();
    return {true, o.position(), o.rotation().inverse()};
  }
  return {};
}

StereoGain placeAt(const Listener& listener, Vec3 worldPosition) {
  if (!listener.present) return {};
  const Vec3 local = listener.toLocal * (worldPosition - listener.position);
  const float distance = local.length();
  const float gain = distanceGain(distance);
  // Left-handed axes: +x is to the listener's right.
  const float pan = distance > mathf::kEpsilon ? kPanWidth * local.x / distance : 0.0f;
  return {gain * std::min(1.0f, std::sqrt(1 - pan)), gain * std::min(1.0f, std::sqrt(1 + pan))};
}

bool onUserInterface(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o->component<UIElement>()) return true;
  }
  return false;
}

}  // namespace glowplug
