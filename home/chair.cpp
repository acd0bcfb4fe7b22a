/*
 * Colliders tagged as the player drive one shared step on entering and leaving the trigger, which
 * sets the walker's sit flag and gives both buttons the opposite state.
 */
#include "home/chair.h"

#include "core/scene_helpers.h"
#include "core/tags.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "player/player_movement.h"

namespace glowplug {

void Chair::reflect(Reflector<Chair>& r) {
  r.field("JumpButton", &Chair::JumpButton)
      .field("SitButton", &Chair::SitButton)
      .field("playerMovement", &Chair::playerMovement)
      .required("the player never sits on the chair");
}

void Chair::onTriggerEnter(Collider& other) {
  if (other.object().tag() == tags::kPlayer) seat(true);
}

// Leaving restores the buttons even if the player never sat.
void Chair::onTriggerExit(Collider& other) {
  if (other.object().tag() == tags::kPlayer) seat(false);
}

// Sets absolute states instead of toggling, so a repeated enter or exit just writes the same
// values again.
void Chair::seat(bool seated) {
  // With no walker assigned, the buttons below still switch.
  if (playerMovement) playerMovement->sit = seated;
  setActive(JumpButton, !seated);
  setActive(SitButton, !seated);
}

}  // namespace glowplug
