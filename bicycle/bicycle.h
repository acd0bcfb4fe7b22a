// The rideable bicycle, on the bicycle's body object with its trigger volume. Walking into the
// volume stands the bicycle upright and holds it; the mount button seats the player, who then
// rides as a child of the bicycle with the walking controller switched off and the riding panel
// (pedal and brake sliders) in place of the walking one. Tilting the phone steers the front
// wheel; the rear wheel is driven up to MaxSpeed. A dynamo lamp (brighter the faster one rides)
// with its lever, the lamp glows, a bell and a riding sound that rises with speed complete it.
// The per-step work runs only while somebody rides: the component is disabled otherwise, and
// its trigger hooks and operations work all the same.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class Light;
class Material;
class PlayerMovement;
class Rigidbody;
class SceneObject;
class Slider;
class WheelCollider;

class Bicycle : public Component {
  GLOWPLUG_COMPONENT(Bicycle)

 private:
  bool isInTrigger = false;   // the player is inside the trigger volume
  bool isSeated = false;      // the player rides (flipped by every accepted SeatIt)
  bool isSwitched = false;    // the dynamo lamp is switched on
  bool protectedBell = true;  // the bell may ring (false for 0.2 s after a ring)
  float SteerAxis = 0;        // sideways tilt of the device, g (acceleration along its X axis)
  float GasValue = 0;         // pedal slider value, 0 to 1
  float BrakeValue = 0;       // brake slider value, 0 to 1
  float speed = 0;            // km/h, measured every riding step
  // Where the player stood, relative to the bicycle, when it sat on: getting off puts it back
  // there, beside the frame, rather than inside it on the saddle. Metres.
  Vec3 standingPlace;

 public:
  // Layers of the player while riding and while walking; scene data must keep the riding
  // layer apart from the bicycle's so the rider's capsule does not shove the bicycle.
  static constexpr int kRidingLayer = 8;
  static constexpr int kWalkingLayer = 3;

  float Power = 40;            // pedal torque unit: the rear wheel gets pedal × 3 × this, N·m
  float BrakeTorque = 0;       // rear-wheel brake torque at full brake slider, N·m
  float AngelOfSteering = 30;  // front-wheel steer angle at a tilt of 1 g, degrees
  float MaxSpeed = 25;         // km/h at or above which pedalling pushes backwards
  std::string Tag = "Player";  // tag of the body that may use the bicycle
  Slider* Brake = nullptr;     // on-screen brake slider
  Slider* Gas = nullptr;       // on-screen pedal slider
  WheelCollider* WheelF = nullptr;  // front wheel: steers
  WheelCollider* WheelR = nullptr;  // rear wheel: driven and braked
  SceneObject* Player = nullptr;    // the player, carried as a child of this object while riding
  SceneObject* AxisUI = nullptr;    // the walking controls, hidden while riding
  SceneObject* PedalsUI = nullptr;  // the riding controls, shown while riding
  // The player's capsule (the character controller of our player); a trigger while riding.
  Collider* PlayerCollider = nullptr;
  PlayerMovement* playerMovement = nullptr;  // the walking controller, off while riding
  Rigidbody* BicycleBody = nullptr;          // the bicycle's body
  SceneObject* BicycleFrame = nullptr;       // the frame object, levelled when held upright
  SceneObject* steerFork = nullptr;          // handlebar and fork model
  SceneObject* wheelf = nullptr;             // visible front wheel
  SceneObject* wheelr = nullptr;             // visible rear wheel
  SceneObject* Pedals = nullptr;             // pedal crank model, turning with the rear wheel
  SceneObject* SwitchHandle = nullptr;       // dynamo lever model
  SceneObject* bellHandle = nullptr;         // bell lever model
  Light* headLight = nullptr;                // the dynamo head light
  AudioSource* audioSource = nullptr;        // riding sound, enabled while moving
  AudioSource* bellSource = nullptr;         // bell sound
  AudioSource* switchSource = nullptr;       // lever clicks
  AudioClip* On = nullptr;                   // lever click switching on
  AudioClip* Off = nullptr;                  // lever click switching off
  Material* Flight = nullptr;                // glow of the front lamp
  Material* Rlight = nullptr;                // glow of the rear lamp
  // Where the rider's body goes while riding (the player object's origin, above the saddle,
  // so the camera is at a seated rider's eye height); empty leaves the player where it stood.
  SceneObject* Seat = nullptr;

  void onPhysicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void SeatIt();           // the mount button: sit on or get off
  void TunrOnGenerator();  // the dynamo lamp's lever
  void Belling();          // rings the bell
  void SitOut();           // 0.1 s after getting off: the walking controls return
  void StopBell();         // 0.2 s after a ring: the bell lever returns

  static void reflect(Reflector<Bicycle>& r);

 private:
  bool isUser(const Collider& other) const;
  bool standsAlone() const;
  void standUpright();
  void holdUpright();
  void release();
  void sitOn();
  void getOff();
  void seatUpright();
  void switchPanels(bool riding);
  void GetInput();
  void MotorHandle();
  void UpdateWheels();
  void UpdateEffects();
};

}  // namespace glowplug
