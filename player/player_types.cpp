/*
 * Hands eleven component types to the registry passed in, one add call for each, and keeps no
 * state of its own.
 */
#include "player/player_types.h"

#include "engine/registry.h"
#include "player/fixed_touch_field.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/mouse.h"
#include "player/pick_up.h"
#include "player/player_movement.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"
#include "player/zoom.h"

namespace glowplug {

// Each add takes its class as a template argument, so a new component needs its header included
// above as well as a line here.
void registerPlayerTypes(Registry& registry) {
  registry.add<Interactable>();
  registry.add<Turner>();
  registry.add<Taker>();
  registry.add<InstallControl>();
  registry.add<UninstallControl>();
  registry.add<Interactor>();
  registry.add<PickUp>();
  registry.add<PlayerMovement>();
  registry.add<FixedTouchField>();
  registry.add<Mouse>();
  registry.add<Zoom>();
}

}  // namespace glowplug
