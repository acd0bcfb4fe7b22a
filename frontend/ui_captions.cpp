#include "frontend/ui_captions.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "frontend/ui_pictograms.h"
#include "frontend/ui_text_layout.h"

namespace glowplug {
namespace {

// A plate this much wider than tall puts its word beside the picture instead of under it.
constexpr float kWideAspect = 1.8f;
// The share of an upright plate's height that its word takes, at the bottom.
constexpr float kCaptionBand = 0.36f;

bool hasArea(Rect r) {
  return r.width > 0 && r.height > 0;
}

const Image* shownImage(const SceneObject& object) {
  const Image* image = object.component<Image>();
  return image && image->isActiveAndEnabled() && hasArea(image->rect) ? image : nullptr;
}

}  // namespace

bool isPedalSprite(const std::string& sprite) {
  return sprite == "pedal" || sprite == "brake";
}

PlateParts plateParts(Rect plate) {
  const float w = plate.width, h = plate.height;
  if (w >= h * kWideAspect) {
    // The picture in a square at the left, the word filling the rest.
    const float side = h * 0.8f;
    const float inset = h * 0.08f;
    return {Rect{plate.x + inset, plate.y + (h - side) / 2, side, side},
            Rect{plate.x + side + 2 * inset, plate.y + h * 0.18f, w - side - 3 * inset, h * 0.64f}};
  }
  const float band = h * kCaptionBand;
  return {Rect{plate.x, plate.y + band, w, h - band},
          Rect{plate.x + w * 0.04f, plate.y + h * 0.03f, w * 0.92f, band}};
}

const Image* captionPlate(const TextLabel& label) {
  if (hasArea(label.rect)) return nullptr;
  const SceneObject* parent = label.object().parent();
  return parent ? shownImage(*parent) : nullptr;
}

const TextLabel* plateCaption(const SceneObject& object) {
  for (const SceneObject* child : object.children()) {
    const TextLabel* label = child->component<TextLabel>();
    if (label && label->isActiveAndEnabled() && !hasArea(label->rect) && !label->text().empty()) {
      return label;
    }
  }
  return nullptr;
}

const Slider* pedalOf(const Image& image) {
  if (!isPedalSprite(image.sprite)) return nullptr;
  const Slider* slider = image.object().component<Slider>();
  return slider && slider->isActiveAndEnabled() ? slider : nullptr;
}

Rect pedalCaptionBox(Rect slider) {
  return {slider.x + slider.width * 0.42f, slider.y + slider.height * 0.22f, slider.width * 0.54f,
          slider.height * 0.56f};
}

Rect captionBox(const Image& plate) {
  if (pedalOf(plate)) return pedalCaptionBox(plate.rect);
  if (hasPictogram(plate.sprite)) return plateParts(plate.rect).caption;
  return textBox(plate.rect);
}

const TextLabel* backdropLabel(const Image& image) {
  if (image.sprite != kBackdropSprite) return nullptr;
  const TextLabel* label = image.object().component<TextLabel>();
  return label && label->isActiveAndEnabled() ? label : nullptr;
}

float maxTextSize(const TextLabel& label) {
  // Words on plates of one height match, whatever their length allows: a short word does not
  // tower over its neighbours'.
  if (const Image* plate = captionPlate(label)) {
    return pedalOf(*plate) ? kMaxTextSize : std::max(kMinTextSize, plate->rect.height * 0.36f);
  }
  const Image* image = label.object().component<Image>();
  return image && image->isActiveAndEnabled() && image->sprite == kBackdropSprite ? kLineTextSize
                                                                                  : kMaxTextSize;
}

bool isWorldLabel(const TextLabel& label) {
  return !hasArea(label.rect) && !captionPlate(label);
}

}  // namespace glowplug
