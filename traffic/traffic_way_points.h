// The simpler traffic driver: a background car that drives round a closed loop of waypoints at
// a top speed, pushed by its front wheels, its whole body turned towards the next point. It
// brakes for the player or the bicycle in its way and sounds the horn if they stay, taps its
// brakes at "Stop" markers and parks for good at a "Finish" marker.
//
// What it reacts to is known only by the tag of what enters or leaves the car's own trigger
// volume, and the component needs the car's body on its own object, so the body, the trigger
// volume and this component all sit on the car's root object.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioSource;
class Collider;
class Rigidbody;
class WheelCollider;

class TrafficWayPoints : public Component {
  GLOWPLUG_COMPONENT(TrafficWayPoints)

 public:
  float MaxTorque = 80;              // N·m drive before the multiplier, on each front wheel
  float BrakeTorque = 2000;          // N·m brake before the multiplier: blocked and parked
  float SteerSpeed = 3;              // per second: fraction of the way turned towards the point
  float StandByTorque = 60;          // N·m brake before the multiplier: the tap at "Stop"
  float MaxSpeed = 80;               // km/h: top speed
  float WP_MaxDist = 1;              // m at which a waypoint counts as reached
  float TorqueMultiplier = 3;        // factor on every drive and brake torque
  WheelCollider* wheelFR = nullptr;  // the four wheels: front right, front left,
  WheelCollider* wheelFL = nullptr;
  WheelCollider* wheelRR = nullptr;  // rear right, rear left
  WheelCollider* wheelRL = nullptr;
  SceneObject* WheelFR = nullptr;  // the visible wheel models matching the wheels
  SceneObject* WheelFL = nullptr;
  SceneObject* WheelRR = nullptr;
  SceneObject* WheelRL = nullptr;
  std::vector<SceneObject*> WayPoints;  // the loop, in driving order
  SceneObject* effects = nullptr;       // running-car effects, switched off at "Finish"
  SceneObject* CenterOfMass = nullptr;  // its local position becomes the body's centre of mass
  AudioSource* engine = nullptr;        // engine sound: its pitch follows the speed
  AudioSource* horn = nullptr;          // horn: enabled to sound, disabled to stop

  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Run only as this car's own delayed calls after a "Stop" marker: the brake tap and its end.
  void Stop();
  void Stop2();

  static void reflect(Reflector<TrafficWayPoints>& r);

 private:
  void reportMissingBody();
  void Engine();
  void UpdateWayPoints();
  void UpdateWheels();
  void UpdateHornTime();
  void block();
  void release();
  void park();
  void setFrontMotorTorque(float torque);
  void setBrakeTorque(float torque);
  void setHorn(bool on);

  bool isHorn = false;      // a player or bicycle is inside the trigger volume
  int WayPointsLenth = 0;   // index of the waypoint the car is heading for
  Quat LookWP{0, 0, 0, 0};  // looks from the car to the current waypoint
  float TargetTorque = 0;   // N·m drive before the multiplier; MaxTorque, 0 once parked
  float hornTime = 0;       // s the blocking body has been inside, counted up to 6
  float speed = 0;          // km/h, measured every step
  Rigidbody* rb = nullptr;  // the car's own body, on this object
};

}  // namespace glowplug
