// Where a pointer is now, for widgets that follow a held finger between its down and up.
#pragma once

#include <optional>

#include "engine/engine.h"

namespace glowplug {

// The current position of the touch with finger id `pointerId`, or of the mouse for id -1;
// empty when that finger is no longer down.
std::optional<Vec2> pointerPosition(const Input& input, int pointerId);

}  // namespace glowplug
