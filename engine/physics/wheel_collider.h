// A car wheel on a child object of a body: a suspension ray from the object's position down
// along its up axis, and a tyre that pushes the body. Torques, steering and friction are read
// every physics step and kept until set again.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class BulletWorld;
class Rigidbody;
struct WheelState;

class WheelCollider final : public Component {
  GLOWPLUG_COMPONENT(WheelCollider)

 public:
  ~WheelCollider() override;

  float radius = 0.35f;             // m
  float suspensionDistance = 0.2f;  // m of travel below the object's position
  float spring = 35000;             // N per metre of compression
  float damper = 4500;              // N per m/s of compression speed
  float forwardFriction = 1;        // grip along the tyre, times the load
  float sidewaysFriction = 1;       // grip across the tyre, times the load
  float motorTorque = 0;            // N·m, positive drives forwards
  float brakeTorque = 0;            // N·m, negative counts as 0
  float steerAngle = 0;             // degrees about the object's up axis, positive turns right

  // Turning speed, revolutions per minute; negative while rolling backwards.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // Where the wheel is drawn: its centre on the suspension and its rotation with steer and spin.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // Puts a wheel model (a tyre drawn apart from the wheel) at that pose.
  void placeModel(SceneObject& model) const;
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(Reflector<WheelCollider>& r);

 private:
  friend class BulletWorld;
  BulletWorld* world_ = nullptr;
  WheelState* state_ = nullptr;
  float rpm_ = 0;
  bool grounded_ = false;
  float compression_ = 0;  // m
  float spinDegrees_ = 0;
};

}  // namespace glowplug
