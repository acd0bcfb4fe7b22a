// Null-safe torques on a traffic car's wheel colliders: a wheel the scene left unset is
// neither driven nor braked, and the car runs on with the others. The same for the visible
// wheel models that follow them.
#pragma once

#include "engine/physics/wheel_collider.h"

namespace glowplug {

inline void setMotor(WheelCollider* wheel, float torque) {
  if (wheel) wheel->motorTorque = torque;
}

inline void setBrake(WheelCollider* wheel, float torque) {
  if (wheel) wheel->brakeTorque = torque;
}

// The model takes the wheel's world position and rotation.
inline void placeWheelModel(const WheelCollider* wheel, SceneObject* model) {
  if (wheel && model) wheel->placeModel(*model);
}

}  // namespace glowplug
