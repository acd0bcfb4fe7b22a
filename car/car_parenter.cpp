#include "car/car_parenter.h"

#include "core/scene_helpers.h"
#include "core/units.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "player/player_movement.h"

namespace glowplug {

void CarParenter::reflect(Reflector<CarParenter>& r) {
  r.field("IsSeated", &CarParenter::IsSeated)
      .field("IsInZone", &CarParenter::IsInZone)
      .field("NameOfPlayer", &CarParenter::NameOfPlayer)
      .field("Charecter", &CarParenter::Charecter)
      .field("capsuleCollider", &CarParenter::capsuleCollider)
      .field("characterController", &CarParenter::characterController)
      .field("Car", &CarParenter::Car)
      .field("PlayerAxisPanel", &CarParenter::PlayerAxisPanel)
      .field("CarAxisPanel", &CarParenter::CarAxisPanel)
      .field("movementCS", &CarParenter::movementCS);
  r.op<&CarParenter::SeatOn>("SeatOn");
}

// In the zone the player is lowered to sitting height and cannot jump.
void CarParenter::onTriggerEnter(Collider& other) {
  if (!isPlayer(other)) return;
  IsInZone = true;
  if (movementCS) {
    movementCS->sit = true;
    movementCS->inCar = true;
  }
  if (capsuleCollider) capsuleCollider->isTrigger = true;
}

// inCar is cleared before the jump, since the walker refuses to jump while it is set.
void CarParenter::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  if (capsuleCollider) capsuleCollider->isTrigger = false;
  IsInZone = false;
  if (!movementCS) return;
  movementCS->sit = false;
  movementCS->inCar = false;
  movementCS->DoJump();
}

// Toggles only while the car stands (below 2 km/h); standing up also runs again when the car
// rolls, which only repeats what standing up already did.
void CarParenter::SeatOn() {
  if (carSpeed() < kMaxSeatSpeed && IsInZone) {
    const bool wasSeated = IsSeated;
    IsSeated = !IsSeated;
    switchPanels(wasSeated);
  }
  if (IsInZone && IsSeated && carSpeed() < kMaxSeatSpeed) sitDown();
  if (IsInZone && !IsSeated) standUp();
}

bool CarParenter::isPlayer(const Collider& other) const {
  return other.object().tag() == NameOfPlayer;
}

float CarParenter::carSpeed() const {
  const Rigidbody* body = Car ? Car->component<Rigidbody>() : nullptr;
  return body ? kmhFromMetresPerSecond(body->velocity().length()) : 0.0f;
}

void CarParenter::switchPanels(bool wasSeated) {
  setActive(PlayerAxisPanel, wasSeated);
  setActive(CarAxisPanel, IsSeated);
}

// The character rides with the car from where it stands; it is not moved to a seat.
void CarParenter::sitDown() {
  if (movementCS) movementCS->setEnabled(false);
  if (characterController) characterController->setEnabled(false);
  IsSeated = true;
  if (!Charecter) return;
  Charecter->setParent(Car, true);
  keepCharacterUpright();
}

void CarParenter::standUp() {
  if (movementCS) movementCS->setEnabled(true);
  if (capsuleCollider) capsuleCollider->setEnabled(true);
  if (characterController) characterController->setEnabled(true);
  IsSeated = false;
  if (!Charecter) return;
  Charecter->setParent(nullptr, true);
  keepCharacterUpright();
}

// Only the yaw is kept, so the character never leans with the car's pitch or roll.
void CarParenter::keepCharacterUpright() {
  Charecter->setLocalEulerAngles({0, Charecter->localEulerAngles().y, 0});
}

}  // namespace glowplug
