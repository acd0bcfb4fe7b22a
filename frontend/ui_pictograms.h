// Pictures for the image widgets' sprite names. The game ships no picture files, so the common
// buttons get a drawn pictogram (arrows, a cross, a gear, a magnifier...) and the rest a plain
// plate: a sprite's name is never written on the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui_element.h"
#include "frontend/font.h"
#include "frontend/ui_batch.h"

namespace glowplug {

bool hasPictogram(const std::string& sprite);
std::vector<std::string> pictogramNames();  // sorted

// Draws the pictogram of `sprite` centred in `rect` in `ink` (the lines and shapes) over a plate
// of `paper` (for holes cut into shapes); does nothing for a name without one.
void drawPictogram(UiBatch& batch, const Font& font, const std::string& sprite, Rect rect,
                   Color ink, Color paper);

}  // namespace glowplug
