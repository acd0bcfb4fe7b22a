// The lockout flag: true while a component accepts an operation. An accepted operation clears it
// and schedules the component's own re-arming call; while it is clear the guarded operations do
// nothing, not even a click.
#pragma once

#include <string_view>

#include "engine/component.h"

namespace glowplug {

// True when the operation may go ahead: `flag` was set; it is now cleared and `rearmOp` (an
// operation of `self` that sets the flag again) runs after `seconds`.
bool acceptLocked(Component& self, bool& flag, std::string_view rearmOp, double seconds);

}  // namespace glowplug
