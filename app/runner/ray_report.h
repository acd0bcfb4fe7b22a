// What the player's interaction ray sees, for a script whose interaction button is not showing.
#pragma once

#include <string>

#include "app/runner/script.h"

namespace glowplug {

class Interactor;
class Scene;

// What the ray hits (any layer, a good way past its reach), at what distance, against its reach
// and mask, and whether the thing hit carries the marker that shows `button`.
std::string rayReport(Scene& scene, const Interactor& ray, script::HudButton button);

}  // namespace glowplug
