#include "player/player_movement.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/queries.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {
// A small downward speed while standing keeps the capsule pressed onto slopes and steps.
constexpr float kGroundedFallSpeed = -2;
}  // namespace

void PlayerMovement::onStart() {
  speed2 = speed;
}

void PlayerMovement::onPhysicsStep() {
  const float dt = engine().time().dt();
  isGrounded = groundBelow();
  if (isGrounded && velocity.y < 0) velocity.y = kGroundedFallSpeed;
  walk(dt);
  fall(dt);
  jumpIfHeld();
  // Read after moving, so a change of pace shows from the next step.
  speed = engine().input().key("left shift") ? kRunSpeed : speed2;
  followSitRequest(dt);
}

bool PlayerMovement::groundBelow() {
  return groundCheck && checkSphere(scene(), groundCheck->position(), groundDistance, groundMask);
}

void PlayerMovement::walk(float dt) {
  const Input& input = engine().input();
  const Vec3 direction =
      object().right() * input.axis("Horizontal") + object().forward() * input.axis("Vertical");
  if (controller) controller->Move(direction * speed * dt);
}

void PlayerMovement::fall(float dt) {
  velocity.y += gravity * dt;
  if (controller) controller->Move(velocity * dt);
}

void PlayerMovement::jumpIfHeld() {
  if (engine().input().key("space") && isGrounded) velocity.y = jumpSpeed();
}

void PlayerMovement::followSitRequest(float dt) {
  if (!controller) return;
  // No clamp: the last change may overshoot the target by less than one step.
  if (sit && controller->height > SitHeight) controller->height -= dt / DoSitTime;
  if (!sit && controller->height < MaxHeaight) standUpBy(dt / DoSitTime);
}

// The capsule grows about its middle, so growing in place would sink its bottom into the floor,
// and being pushed back out leaves it resting on the floor without its skin gap: the eye would
// stay that gap low until the next walking step. Rising by half the growth first keeps the feet
// where they stood, and a ceiling stops the rise as it stops any move.
void PlayerMovement::standUpBy(float growth) {
  controller->Move({0, growth / 2, 0});
  controller->height += growth;
}

float PlayerMovement::jumpSpeed() const {
  return std::sqrt(jumpHeight * -2 * gravity);
}

void PlayerMovement::DoJump() {
  if (isGrounded && !inCar) velocity.y = jumpSpeed();
}

void PlayerMovement::Sitting() {
  if (!inCar) sit = !sit;
}

void PlayerMovement::reflect(Reflector<PlayerMovement>& r) {
  r.hidden("isGrounded", &PlayerMovement::isGrounded)
      .hidden("sit", &PlayerMovement::sit)
      .hidden("inCar", &PlayerMovement::inCar)
      .hidden("speed2", &PlayerMovement::speed2)
      .hidden("velocity", &PlayerMovement::velocity)
      .field("jumpHeight", &PlayerMovement::jumpHeight)
      .field("gravity", &PlayerMovement::gravity)
      .field("groundDistance", &PlayerMovement::groundDistance)
      .field("speed", &PlayerMovement::speed)
      .hidden("MaxHeaight", &PlayerMovement::MaxHeaight)
      .hidden("SitHeight", &PlayerMovement::SitHeight)
      .hidden("DoSitTime", &PlayerMovement::DoSitTime)
      .field("controller", &PlayerMovement::controller)
      .required("the player cannot move")
      .field("groundCheck", &PlayerMovement::groundCheck)
      .required("the player never stands")
      .field("groundMask", &PlayerMovement::groundMask);
  r.op<&PlayerMovement::DoJump>("DoJump").op<&PlayerMovement::Sitting>("Sitting");
}

}  // namespace glowplug
