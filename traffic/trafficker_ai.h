// The trafficker's car: it waits in the dark, engine off, until its start trigger wakes it, and
// then for a fixed time hunts its victim (the taxi). It steers its whole body at the victim while
// the victim moves fast, drives up to it and matches its speed when close, and brakes hard when
// the victim slows down. A walking player who stays in its trigger volume long enough is
// kidnapped: a screen covers the view, the player cannot move, and a few seconds later is set
// down at a fixed place while the car and the victim are gone.
//
// The player is known only by the tag of what enters or leaves the car's trigger volume, so this
// component sits on the object that holds that trigger. It is disabled in the scene until
// StartUpTheEngine switches it on; the trigger is heard all the same.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioSource;
class CharacterController;
class Collider;
class Material;
class PlayerMovement;
class Rigidbody;
class WheelCollider;

class TraffickerAI : public Component {
  GLOWPLUG_COMPONENT(TraffickerAI)

 public:
  std::string NameOfPlayer;  // tag of the walking player, who can be kidnapped
  // the pursued object (the taxi), hidden for good after a kidnapping
  SceneObject* Victim = nullptr;
  SceneObject* ExhaustObject = nullptr;     // exhaust effect, active while the engine runs
  SceneObject* TraffickerBody = nullptr;    // the whole car, removed after a kidnapping
  SceneObject* KidnappingScreen = nullptr;  // full-screen overlay shown during the kidnapping
  float DurationOfTheChase = 1500;          // s the chase lasts (25 minutes)
  // s in the trigger volume before the kidnapping; also s the kidnapping screen stays
  float DurationOfTheKidnap = 5;
  float AcceleratorTime = 0.5f;  // s for the throttle ramp to go from 0 to 1
  float SteeringSpeed = 4;       // per second: fraction of the way turned towards the victim
  float MaxTorque = 160;         // N·m drive unit; each rear wheel gets 3 × this × the ramp
  float BrakeTorque = 1200;      // N·m brake unit; each wheel gets 3 × this when braking hard
  float VictimMinDistance = 13;  // m below which the car matches the victim's speed
  float VictimMinSpeed = 25;     // km/h of the victim below which the car stands braked
  float MinPitch = 0;            // exhaust pitch at rest
  float MaxPitch = 0;            // exhaust pitch at 160 km/h
  Vec3 VectorOfThePlace;         // world position where the player is set down after a kidnapping
  WheelCollider* WheelColFL = nullptr;  // the four wheels; only the rear ones are driven
  WheelCollider* WheelColFR = nullptr;
  WheelCollider* WheelColRL = nullptr;
  WheelCollider* WheelColRR = nullptr;
  SceneObject* CenterOfMass = nullptr;  // its local position becomes the body's centre of mass
  SceneObject* CarAxis = nullptr;       // turned towards the victim; its position is the car's
  SceneObject* WheelFL = nullptr;       // the visible wheel models
  SceneObject* WheelFR = nullptr;
  SceneObject* WheelRL = nullptr;
  SceneObject* WheelRR = nullptr;
  SceneObject* MainCharacter = nullptr;  // the player, moved to VectorOfThePlace
  Rigidbody* CarBody = nullptr;          // the trafficker's body: its speed and centre of mass
  Rigidbody* VictimRB = nullptr;         // the victim's body, whose speed is read
  Material* TailLights = nullptr;        // tail-light glow material, lit while the engine runs
  // the player's capsule, out of the world while kidnapped
  CharacterController* MainCharacterController = nullptr;
  // the player's walking, off while kidnapped
  PlayerMovement* MovementOfTheMainCharacter = nullptr;
  AudioSource* ExhaustSource = nullptr;  // engine and exhaust sound

  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Wakes the car: the component starts its steps, the exhaust and the tail lights come on.
  void StartUpTheEngine();
  // Run only as this car's own delayed call after a kidnapping: sets the player down, takes the
  // screen away and removes the car.
  void TheEndStation();

  static void reflect(Reflector<TraffickerAI>& r);

 private:
  bool TimerOfTheChase();
  void GetSpeeds();
  void DriverOfTheCar();
  void EngineSpeedUpdate();
  void UpdateTheSound();
  void KidnapTheVictim();
  void UpdateWheels();
  void stopForGood();
  void kidnap();
  void setPlayerFree(bool free);
  void setRearMotorTorque(float torque);
  void setBrakeTorque(float torque);

  bool VictimInTrigger = false;  // the player is inside the trigger volume
  bool WasKidnapped = false;     // the kidnapping has happened (once per scene)
  float AcceleratorConst = 0;    // throttle ramp from 0 up to about 1
  float CurrentTorque = 0;       // N·m last computed for the driven wheels
  float DistanceLenght = 0;      // m from CarAxis to the victim
  float SpeedOfVictim = 0;       // km/h of the victim
  float ThisSpeed = 0;           // km/h of the trafficker
  float ChaseDuration = 0;       // s since the chase began
  float KidnapDuration = 0;      // s the player has stayed in the trigger volume
  Quat SteeringQtn{0, 0, 0, 0};  // looks from CarAxis at the victim
};

}  // namespace glowplug
