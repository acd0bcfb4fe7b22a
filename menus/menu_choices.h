// What the menu and the settings panels choose from: the quality presets they offer and the
// colours that mark a chosen button. The colour channels go to the engine as the artists picked
// them (on a 0-255 scale in places); channels above 1 draw as full.
#pragma once

#include "engine/math.h"

namespace glowplug::menu_choices {

// Indices into the engine's quality presets; the second preset is never offered.
inline constexpr int kQualityLow = 0;
inline constexpr int kQualityMedium = 2;
inline constexpr int kQualityHigh = 3;

inline constexpr Color kMenuChosen{0, 0, 130, 1};           // full blue
inline constexpr Color kMenuNotChosen{255, 255, 255, 1};    // white
inline constexpr Color kPanelChosen{0, 0, 168, 1};          // full blue
inline constexpr Color kTownNotChosen{243, 243, 71, 1};     // white
inline constexpr Color kCottageNotChosen{255, 225, 73, 1};  // white

}  // namespace glowplug::menu_choices
