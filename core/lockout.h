// The lockout flag: true while a component accepts an operation. An accepted operation clears it
// and schedules the component's own re-arming call; while it is clear the guarded operations do
// nothing, not even a click.
#pragma once

#include "engine/component.h"

namespace glowplug {

// True when the operation may go ahead: `flag` was set; it is now cleared and `Rearm` (an
// operation of `self` that sets the flag again) runs after `seconds`:
// `if (!acceptLocked<&GasStove::Stop>(*this, isProtected, 1.0)) return;`
template <auto Rearm>
bool acceptLocked(Component& self, bool& flag, double seconds) {
  if (!flag) return false;
  flag = false;
  self.schedule<Rearm>(seconds);
  return true;
}

}  // namespace glowplug
