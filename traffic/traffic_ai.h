// The town's fuller traffic driver: a car that follows a closed loop of waypoints under speed
// limits set by markers on the road, brakes at brake points and for the player or the player's
// car in front of it, switches between rear-wheel and all-wheel drive at markers, and can be set
// chasing: for a fixed time it leaves its loop and follows a second list of points at chase
// speed, deaf to the limit and drive markers.
//
// Markers and obstacles are known only by the tag of what enters or leaves the car's trigger
// volume, so this component sits on the object that holds that trigger.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioSource;
class Collider;
class Rigidbody;
class WheelCollider;

class TrafficAI : public Component {
  GLOWPLUG_COMPONENT(TrafficAI)

 public:
  bool AWD = false;               // all-wheel drive; otherwise only the rear wheels drive
  bool SBE = false;               // the horn sounds while braking for the player or the car
  float EngineTorque = 100;       // N·m drive unit; each driven wheel gets 3 × this
  float BrakeTorque = 1000;       // N·m brake unit; each wheel gets 3 × this while braking
  float MaxSpeed = 120;           // km/h: the high limit ("HL") and the top of the exhaust pitch
  float ChaseSpeed = 90;          // km/h: the limit while chasing
  float CruzeSpeed = 60;          // km/h: the normal limit ("NL") and the limit at start
  float MinSpeed = 30;            // km/h: the low limit ("LL")
  float waypointsDist = 3;        // m at which a point counts as reached
  float SteeringSpeed = 3;        // per second: fraction of the way turned towards the point
  float ExhaustMaxPitch = 1.7f;   // exhaust pitch at MaxSpeed
  float ExnaustMinPitch = 1;      // exhaust pitch at rest
  float BrakingTime = 1.5f;       // s a brake point holds the brakes at most
  float DurationOfChase = 300;    // s a chase lasts
  std::string NameOfCar = "Car";  // tag of the player's car (an obstacle)
  std::string NameOfEnemy = "Player";     // tag of the player (an obstacle)
  std::string NameOfBrakePoint = "Stop";  // tag of brake points
  std::string NameOfLowSpeed = "LL";      // tag of low-limit markers
  std::string NameOfCruzeSpeed = "NL";    // tag of normal-limit markers
  std::string NameOfHighSpeed = "HL";     // tag of high-limit markers
  std::string NameOfAWD = "AWD";          // tag of markers switching all-wheel drive on
  std::string NameOfSWD = "SWD";          // tag of markers switching back to rear-wheel drive
  SceneObject* CenterOfMass = nullptr;    // its local position becomes the body's centre of mass
  std::vector<SceneObject*> Waypoints;    // the normal route, a closed loop in driving order
  std::vector<SceneObject*> ChasingObj;   // the points followed while chasing, also looped
  WheelCollider* WheelUnitFL = nullptr;   // the four wheels
  WheelCollider* WheelUnitFR = nullptr;
  WheelCollider* WheelUnitRL = nullptr;
  WheelCollider* WheelUnitRR = nullptr;
  SceneObject* CarAxis = nullptr;  // turned towards the points; its position is the car's
  SceneObject* WheelFL = nullptr;  // the visible wheel models
  SceneObject* WheelFR = nullptr;
  SceneObject* WheelRL = nullptr;
  SceneObject* WheelRR = nullptr;
  Rigidbody* CarBody = nullptr;          // the car's body: speed and centre of mass
  AudioSource* ExhauseSource = nullptr;  // exhaust sound; its pitch follows the speed
  AudioSource* HornSource = nullptr;     // horn: enabled to sound, disabled to stop

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Sets the car chasing at ChaseSpeed; a chase already running is not lengthened.
  void ChaseMe();
  // Run only as this car's own delayed call after a brake point: releases the brakes, unless
  // the player or the player's car is still in front.
  void StopBraking();

  static void reflect(Reflector<TrafficAI>& r);

 private:
  void ChaseCounter();
  void PowerUnit();
  void UpdateExhaust();
  void Brakes();
  void WaypointsUpdate();
  void UpdateWheels();
  void setMotorTorque(float front, float rear);
  void setBrakeTorque(float torque);
  void setHorn(bool on);
  void applyLimitMarker(const std::string& tag);
  bool isObstacle(const std::string& tag) const;
  void holdObstacle(const Collider& other);
  void dropObstacle(const Collider& other);
  bool holdsObstacle() const;
  void releaseBrakes();

  bool isBraking = false;      // brakes on and drive cut; shared by brake points and obstacles
  bool isChase = false;        // the car is chasing
  int WaypointLength = 0;      // index of the next point of Waypoints
  int ChasingPointLength = 0;  // index of the next point of ChasingObj
  float CurrentSpeed = 0;      // km/h, measured every frame
  float SpeedLimit = 0;        // km/h: the current target speed
  float ChaseDuration = 0;     // s the current chase has lasted
  Quat LookWP{0, 0, 0, 0};     // looks from CarAxis to the current point

  // The obstacles (the player, the player's car) now in the trigger volume, each with the game
  // time it was last reported there. A pair can end without an exit (a walker who sits down in
  // the taxi), so only those reported within the last couple of steps count as still there.
  std::vector<std::pair<const Collider*, double>> obstacles_;
};

}  // namespace glowplug
