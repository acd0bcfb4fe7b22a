// The driver's place of the taxi, on the car's trigger volume. Walking into the volume lowers the
// player to sitting height and stops jumping; the seat button, while the car stands still, then
// seats the player: the walker is switched off, the character rides as a child of the car and
// the driving panel replaces the walking one. The powertrain takes driver input only while
// IsSeated. Getting out is the same in reverse, and leaving the volume stands the player up with
// a jump.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class CapsuleCollider;
class CharacterController;
class Collider;
class PlayerMovement;
class SceneObject;

class CarParenter : public Component {
  GLOWPLUG_COMPONENT(CarParenter)

 public:
  // Below this car speed (km/h) the player may sit down or stand up.
  static constexpr float kMaxSeatSpeed = 2;

  bool IsSeated = false;                // the player sits in the driver's seat
  bool IsInZone = false;                // the player is inside the trigger volume
  std::string NameOfPlayer = "Player";  // tag of the player's collider
  SceneObject* Charecter = nullptr;     // the player's character, parented to the car while seated
  // A trigger while the player is in the zone; enabled again when the player stands up.
  CapsuleCollider* capsuleCollider = nullptr;
  CharacterController* characterController = nullptr;  // the player's mover; off while seated
  SceneObject* Car = nullptr;                          // the car; its body gives the speed
  SceneObject* PlayerAxisPanel = nullptr;              // on-screen walking controls
  SceneObject* CarAxisPanel = nullptr;                 // on-screen driving controls
  PlayerMovement* movementCS = nullptr;                // the player's walker

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The seat button: sits down or stands up while the car is below 2 km/h.
  void SeatOn();

  static void reflect(Reflector<CarParenter>& r);

 private:
  bool isPlayer(const Collider& other) const;
  // km/h, read afresh from the car's body; 0 when the car has none.
  float carSpeed() const;
  void switchPanels(bool wasSeated);
  void sitDown();
  void standUp();
  void keepCharacterUpright();
};

}  // namespace glowplug
