// Null-safe forms of the small scene actions every component does with the references its scene
// data gives it. A reference left unset is reported once when the scene starts (a required one),
// or is simply optional; either way the action does nothing rather than crash.
#pragma once

#include "engine/audio_source.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"

namespace glowplug {

inline void setActive(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}

// Whether the object is switched on itself (a shop's goods on display, a bought twin handed out).
inline bool isShown(const SceneObject* object) {
  return object && object->activeSelf();
}

inline void enableSource(AudioSource* source, bool enabled) {
  if (source) source->setEnabled(enabled);
}

inline void playOneShot(AudioSource* source, AudioClip* clip) {
  if (source && clip) source->PlayOneShot(clip);
}

// Turns a part about its own axes by Euler angles in degrees (a knob's step, a needle's tick).
inline void turn(SceneObject* part, Vec3 eulerDegrees) {
  if (part) part->rotate(eulerDegrees);
}

// A missing slider reads as a pedal or lever at rest.
inline float sliderValue(const Slider* slider) {
  return slider ? slider->value() : 0.0f;
}

}  // namespace glowplug
