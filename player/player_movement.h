// The first-person walker: every physics step it checks for ground, walks and runs from the
// virtual axes, falls and jumps, and lowers or raises the character for sitting. The car, the
// bicycle and the kidnapping switch the whole component off; it keeps its fields meanwhile and
// goes on from them when switched on again.
#pragma once

#include "engine/codec.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class CharacterController;

class PlayerMovement : public Component {
  GLOWPLUG_COMPONENT(PlayerMovement)

 public:
  static constexpr float kRunSpeed = 5;  // m/s while "left shift" is held

  bool isGrounded = false;   // the ground check found ground in this step
  bool sit = false;          // the character is to be low (sit button, a chair, the car)
  bool inCar = false;        // inside the car's zone: no jumping, no sit button
  float speed2 = 0;          // walking speed, m/s, taken from speed at start
  Vec3 velocity;             // falling and jumping velocity, m/s; only y is ever changed
  float jumpHeight = 0;      // jump height, metres
  float gravity = 0;         // gravitational acceleration, m/s², negative
  float groundDistance = 0;  // radius of the ground check sphere, metres
  float speed = 0;           // current movement speed, m/s
  float MaxHeaight = 1.8f;   // standing controller height, metres
  float SitHeight = 0.7f;    // low controller height, metres
  float DoSitTime = 0.125f;  // seconds per metre of height change
  CharacterController* controller = nullptr;  // the player's capsule and mover
  SceneObject* groundCheck = nullptr;         // point at the feet for the ground check
  LayerMask groundMask;                       // layers that count as ground

  void onStart() override;
  void onPhysicsStep() override;

  void DoJump();
  void Sitting();

  static void reflect(Reflector<PlayerMovement>& r);

 private:
  bool groundBelow();
  void walk(float dt);
  void fall(float dt);
  void jumpIfHeld();
  void followSitRequest(float dt);
  void standUpBy(float growth);
  float jumpSpeed() const;
};

}  // namespace glowplug
