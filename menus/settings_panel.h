// Pieces shared by the two in-game settings panels: the slider value labels, the look
// sensitivity handed to the camera's look controller and the marks of the quality buttons.
#pragma once

#include <string>

namespace glowplug {

class Camera;
class Image;
struct Color;
class TextLabel;

// The "0.0" label format: one digit after the point, an exact half rounded away from zero
// (2.25 -> "2.3", -2.25 -> "-2.3"), so labels read like the slider value a player expects.
// printf alone would send exact binary halves to the even digit. A rounded negative zero shows
// as "0.0".
std::string formatOneDecimal(float value);

// Shows `value` in the "0.0" format on `label` (nothing without a label).
void showOneDecimal(TextLabel* label, float value);
// The render distance: nothing beyond `distance` metres is drawn.
void applyRenderDistance(Camera* camera, float distance);
// Writes the look controller's sensitivity; the controller sits on the camera's object.
void applyLookSensitivity(Camera* camera, float sensitivity);
// Marks the button of the quality `level` chosen and the other two not; a level the panels never
// offer marks none.
void markQuality(int level, Image* low, Image* medium, Image* high, const Color& notChosen);

}  // namespace glowplug
