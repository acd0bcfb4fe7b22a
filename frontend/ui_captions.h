// Words on the screen's controls and behind its lines of text, all told by scene data:
// - A button's word is a TextLabel on a child object of the button's object, with no rect of its
//   own. It takes the lower band of the button's plate (on a wide plate the part right of the
//   picture), in the ink the plate's colour calls for, so a toggle that turns blue keeps its word
//   readable; the picture moves up (or left) to make room for it.
// - On a pedal (a slider whose object has an image "pedal" or "brake") the word lies along the
//   pedal's travel, where the plate passes over it.
// - An image "backdrop" on the same object as a TextLabel is a dark panel fitted to that label's
//   text (subtitles, the balance, the fare): nothing while the label is empty.
// A label with no rect that is no button's word belongs to the world (the taxi's odometer, the
// telephone's screen): it is drawn where its object is, as the camera sees it.
#pragma once

#include <string>

#include "engine/ui_element.h"
#include "frontend/ui_text_layout.h"

namespace glowplug {

class Image;
class SceneObject;
class Slider;
class TextLabel;

// Sprite names with a look of their own rather than a pictogram.
inline constexpr const char* kBackdropSprite = "backdrop";
bool isPedalSprite(const std::string& sprite);

// Where the picture and the word go on a plate.
struct PlateParts {
  Rect picture;
  Rect caption;
};
PlateParts plateParts(Rect plate);

// The image a label is the word of: its parent object's shown image, when the label has no rect
// of its own; nullptr otherwise.
const Image* captionPlate(const TextLabel& label);
// The shown word of the button on `object` (a child's rect-less label with text), or nullptr.
const TextLabel* plateCaption(const SceneObject& object);

// The slider on the image's object when the image makes it a pedal; nullptr otherwise.
const Slider* pedalOf(const Image& image);
// Where a pedal's word lies: along the far part of its travel.
Rect pedalCaptionBox(Rect slider);
// Where the word of the button `plate` goes: beside or under its picture, along a pedal's
// travel, or the whole plate when it has no picture.
Rect captionBox(const Image& plate);

// The label an image "backdrop" is fitted to: a shown label on the same object.
const TextLabel* backdropLabel(const Image& image);
// A label over a backdrop is read as a line of text (a subtitle, the fare), not as a headline:
// its letters grow no larger than this, however large its rect.
inline constexpr float kLineTextSize = 46;
// The largest size the label's text is drawn at.
float maxTextSize(const TextLabel& label);

// Whether a label is drawn in the world at its object rather than on the screen.
bool isWorldLabel(const TextLabel& label);

}  // namespace glowplug
