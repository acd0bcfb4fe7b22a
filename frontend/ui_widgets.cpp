#include "frontend/ui_widgets.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_axis_controls.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "frontend/ui_captions.h"
#include "frontend/ui_pictograms.h"
#include "frontend/ui_text_layout.h"

namespace glowplug {
namespace {

constexpr Color kDefaultPlate{0.16f, 0.3f, 0.5f, 0.92f};  // a button without an image
constexpr Color kDarkInk{0.08f, 0.09f, 0.11f, 1};
constexpr Color kLightInk{0.97f, 0.97f, 0.95f, 1};
constexpr Color kTrack{0.04f, 0.05f, 0.07f, 0.6f};
constexpr Color kSliderFill{0.98f, 0.72f, 0.16f, 0.95f};  // the taxi's amber
constexpr Color kHandle{0.97f, 0.97f, 0.95f, 1};
constexpr Color kControlBase{0, 0, 0, 0.32f};  // on-screen sticks over the world
constexpr Color kHeldGlow{1, 1, 1, 0.28f};
constexpr Color kPedalRubber{0.13f, 0.13f, 0.14f, 1};
constexpr Color kBrakeFill{0.86f, 0.2f, 0.16f, 0.9f};  // how far the brake is pressed

float luminance(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Scene colours may use 0-255 channels; anything above 1 draws as full.
Color clamped(Color c) {
  return {mathf::clamp01(c.r), mathf::clamp01(c.g), mathf::clamp01(c.b), mathf::clamp01(c.a)};
}

// A widget that cannot be used: its colour drained and pulled towards a dim grey.
Color greyed(Color c) {
  const float grey = mathf::lerp(luminance(c), 0.45f, 0.5f);
  const auto drain = [&](float channel) { return mathf::lerp(channel, grey, 0.85f); };
  return {drain(c.r), drain(c.g), drain(c.b), c.a};
}

Color withAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// The pictogram's colour on a plate: dark on light plates, light on dark ones, fading with it.
Color inkFor(Color plate) {
  return withAlpha(luminance(plate) > 0.5f ? kDarkInk : kLightInk, plate.a);
}

float plateRadius(Rect r) {
  return std::min(r.width, r.height) * 0.2f;
}

bool fillsCanvas(Rect r, Vec2 canvas) {
  return r.width >= canvas.x * 0.9f && r.height >= canvas.y * 0.9f;
}

template <class T>
const T* activeSibling(const Component& component) {
  const T* sibling = component.object().component<T>();
  return sibling && sibling->isActiveAndEnabled() ? sibling : nullptr;
}

// The plate's colour as drawn: scene channels clamped, drained when its button cannot be used.
Color plateColour(const Image& image) {
  const Color plate = clamped(image.color);
  const Button* button = image.object().component<Button>();
  return button && !button->interactable ? greyed(plate) : plate;
}

// A dark panel just larger than the label's text, so that a subtitle reads over any sky.
void drawBackdrop(const UiTools& tools, const Image& image, const TextLabel& label) {
  if (label.text().empty() || !(label.rect.width > 0 && label.rect.height > 0)) return;
  const Rect box = textBox(label.rect);
  const TextLayout& layout =
      tools.layouts.fit(tools.font, label.text(), box.width, box.height, kLineTextSize);
  const Rect text = textBounds(tools.font, layout, box);
  if (text.width <= 0) return;
  const float padX = layout.size * 0.4f, padY = layout.size * 0.22f;
  const Rect panel{text.x - padX, text.y - padY, text.width + 2 * padX, text.height + 2 * padY};
  tools.batch.fillRoundedRect(panel, std::min(panel.height * 0.3f, layout.size * 0.4f),
                              clamped(image.color));
}

void drawImage(const UiTools& tools, const Image& image) {
  UiBatch& batch = tools.batch;
  const Color plate = plateColour(image);
  if (plate.a <= 0 || image.rect.width <= 0 || image.rect.height <= 0) return;
  // A joystick draws its own base and knob, so that the knob can show where it is pushed; a
  // pedal its own plate, so that the plate can travel.
  if (activeSibling<Joystick>(image) || pedalOf(image)) return;
  if (const TextLabel* label = backdropLabel(image)) {
    drawBackdrop(tools, image, *label);
    return;
  }
  const bool captioned = plateCaption(image.object()) != nullptr;
  if (fillsCanvas(image.rect, tools.canvas) || (image.sprite.empty() && !captioned)) {
    batch.fillRect(image.rect, plate);
    return;
  }
  batch.fillRoundedRect(image.rect, plateRadius(image.rect), plate);
  const Rect picture = captioned ? plateParts(image.rect).picture : image.rect;
  drawPictogram(batch, tools.font, image.sprite, picture, inkFor(plate), plate);
}

// A button's word, in the ink its plate calls for. A pedal draws its own, under its plate.
void drawCaption(const UiTools& tools, const TextLabel& label, const Image& plate) {
  if (pedalOf(plate)) return;
  const Rect box = captionBox(plate);
  const TextLayout& layout =
      tools.layouts.fit(tools.font, label.text(), box.width, box.height, maxTextSize(label));
  const Color ink = inkFor(plateColour(plate));
  drawText(tools.batch, tools.font, layout, box, withAlpha(ink, ink.a * clamped(label.color).a));
}

void drawLabel(const UiTools& tools, const TextLabel& label) {
  const Color color = clamped(label.color);
  if (label.text().empty() || color.a <= 0) return;
  if (const Image* plate = captionPlate(label)) {
    drawCaption(tools, label, *plate);
    return;
  }
  if (isWorldLabel(label)) {
    drawWorldLabel(tools, label);
    return;
  }
  UiBatch& batch = tools.batch;
  const Font& font = tools.font;
  const Rect box = textBox(label.rect);
  const TextLayout& layout =
      tools.layouts.fit(font, label.text(), box.width, box.height, maxTextSize(label));
  if (luminance(color) > 0.5f) {
    // Light text gets a soft dark shadow so that it reads over a bright sky as well.
    const float offset = std::max(layout.size * 0.05f, batch.pixel());
    const Rect shadowBox{box.x + offset, box.y - offset, box.width, box.height};
    drawText(batch, font, layout, shadowBox, Color{0, 0, 0, color.a * 0.45f});
  }
  drawText(batch, font, layout, box, color);
}

void drawButton(UiBatch& batch, const Button& button) {
  // The image on the button's object is its look; only a bare button needs a plate.
  if (button.object().component<Image>()) return;
  const Color plate = button.interactable ? kDefaultPlate : greyed(kDefaultPlate);
  batch.fillRoundedRect(button.rect, plateRadius(button.rect), plate);
}

// A foot pedal: a slot in the floor and an upright rubber plate, taller than the slot, that
// travels along it (and leans away, a little shorter) as the pedal goes down; the part of the slot
// behind it shows how far it is pressed, and the pedal's word lies on the floor where the plate
// passes over it.
void drawPedal(const UiTools& tools, const Slider& slider, const Image& look) {
  UiBatch& batch = tools.batch;
  const Rect r = slider.rect;
  const float t =
      mathf::clamp01(mathf::inverseLerp(slider.minValue, slider.maxValue, slider.value()));
  const bool brake = look.sprite == "brake";
  const Rect slot{r.x, r.y + r.height * 0.22f, r.width, r.height * 0.56f};
  batch.fillRoundedRect(slot, slot.height * 0.3f, kTrack);
  const float plateHeight = r.height * mathf::lerp(1.5f, 1.3f, t);
  const float plateWidth = std::min(r.height * (brake ? 0.95f : 0.7f), r.width * 0.4f);
  const float left = r.x + t * (r.width - plateWidth);
  const Rect plate{left, r.y + (r.height - plateHeight) / 2, plateWidth, plateHeight};
  const float pressedTo = left + plateWidth / 2;
  if (t > 0) {
    const Rect pressed{r.x, slot.y, pressedTo - r.x, slot.height};
    batch.fillRoundedRect(pressed, slot.height * 0.3f, brake ? kBrakeFill : kSliderFill);
  }
  if (const TextLabel* caption = plateCaption(look.object())) {
    const Rect box = pedalCaptionBox(r);
    const TextLayout& layout =
        tools.layouts.fit(tools.font, caption->text(), box.width, box.height);
    // Dark on the bright fill once the pedal is pressed past the word, light on the dark slot.
    const bool onFill = pressedTo > box.center().x && !brake;
    drawText(batch, tools.font, layout, box,
             withAlpha(onFill ? kDarkInk : kLightInk, 0.9f * clamped(caption->color).a));
  }
  const Color rim = clamped(look.color);
  const float edge = std::max(plateWidth * 0.09f, batch.pixel() * 2);
  batch.fillRoundedRect(plate, plateWidth * 0.24f, withAlpha(rim, 1));
  const Rect rubber{plate.x + edge, plate.y + edge, plate.width - 2 * edge,
                    plate.height - 2 * edge};
  batch.fillRoundedRect(rubber, rubber.width * 0.2f, kPedalRubber);
  // Ribs across the rubber, where the sole grips.
  constexpr int kRibs = 5;
  for (int i = 0; i < kRibs; ++i) {
    const float y = rubber.y + rubber.height * (static_cast<float>(i) + 0.5f) / kRibs;
    const float h = std::max(rubber.height * 0.05f, batch.pixel());
    batch.fillRoundedRect(Rect{rubber.x + rubber.width * 0.16f, y - h / 2, rubber.width * 0.68f, h},
                          h / 2, Color{0.52f, 0.52f, 0.55f, 1});
  }
  if (slider.held()) batch.fillRoundedRect(plate, plateWidth * 0.24f, kHeldGlow);
}

void drawSlider(const UiTools& tools, const Slider& slider) {
  UiBatch& batch = tools.batch;
  const Rect r = slider.rect;
  if (r.width <= 0 || r.height <= 0) return;
  if (const Image* pedal = slider.object().component<Image>();
      pedal && pedal->isActiveAndEnabled() && isPedalSprite(pedal->sprite)) {
    drawPedal(tools, slider, *pedal);
    return;
  }
  const auto look = [&](Color c) { return slider.interactable ? c : greyed(c); };
  const float trackHeight = std::clamp(r.height * 0.32f, 4.0f, 30.0f);
  const float centreY = r.y + r.height / 2;
  const Rect track{r.x, centreY - trackHeight / 2, r.width, trackHeight};
  batch.fillRoundedRect(track, trackHeight / 2, look(kTrack));
  const float t = mathf::inverseLerp(slider.minValue, slider.maxValue, slider.value());
  const Rect fill{r.x, track.y, r.width * t, trackHeight};
  batch.fillRoundedRect(fill, trackHeight / 2, look(kSliderFill));
  const Vec2 handle = slider.screenPointFor(slider.value());
  const float handleRadius = std::min(r.height * 0.45f, trackHeight * 1.6f);
  batch.fillCircle(handle, handleRadius, look(kHandle));
  batch.strokeCircle(handle, handleRadius, std::max(handleRadius * 0.12f, batch.pixel()),
                     look(Color{0, 0, 0, 0.35f}));
}

void drawAxisButton(UiBatch& batch, const Font& font, const AxisButton& button) {
  const Rect r = button.rect;
  if (r.width <= 0 || r.height <= 0) return;
  // With an image the button already has its arrow; without one it gets a plate and a chevron
  // pointing the way it steers.
  if (!button.object().component<Image>()) {
    batch.fillRoundedRect(r, plateRadius(r), kControlBase);
    drawPictogram(batch, font, button.value < 0 ? "left" : "right", r, kLightInk, kControlBase);
  }
  if (button.held()) batch.fillRoundedRect(r, plateRadius(r), kHeldGlow);
}

void drawJoystick(UiBatch& batch, const Joystick& stick) {
  const Rect r = stick.rect;
  const float radius = std::min(r.width, r.height) / 2;
  if (radius <= 0) return;
  const Vec2 centre = r.center();
  batch.fillCircle(centre, radius, kControlBase);
  batch.strokeCircle(centre, radius * 0.96f, radius * 0.05f, Color{1, 1, 1, 0.55f});
  const float knobRadius = radius * 0.38f;
  const Vec2 knob = centre + stick.axes() * (radius - knobRadius);
  batch.fillCircle(knob, knobRadius, Color{1, 1, 1, stick.held() ? 0.95f : 0.8f});
}

}  // namespace

void drawWidget(const UiTools& tools, const Component& component) {
  UiBatch& batch = tools.batch;
  const Font& font = tools.font;
  if (const auto* image = dynamic_cast<const Image*>(&component)) {
    drawImage(tools, *image);
  } else if (const auto* label = dynamic_cast<const TextLabel*>(&component)) {
    drawLabel(tools, *label);
  } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
    drawButton(batch, *button);
  } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
    drawSlider(tools, *slider);
  } else if (const auto* axisButton = dynamic_cast<const AxisButton*>(&component)) {
    drawAxisButton(batch, font, *axisButton);
  } else if (const auto* stick = dynamic_cast<const Joystick*>(&component)) {
    drawJoystick(batch, *stick);
  }
}

}  // namespace glowplug
