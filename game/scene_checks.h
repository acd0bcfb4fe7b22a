// The game's own checks of a loaded scene, for `validate`: scene data that loads cleanly but
// leaves part of the game silently doing nothing at run time. Each line names the object and the
// component, says what is wrong and what the player would (not) see.
#pragma once

#include <string>
#include <vector>

namespace glowplug {

class Scene;

std::vector<std::string> checkGameScene(const Scene& scene);

}  // namespace glowplug
