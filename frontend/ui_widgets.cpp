#include "frontend/ui_widgets.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_axis_controls.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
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

void drawImage(UiBatch& batch, const Font& font, const Image& image, Vec2 canvas) {
  Color plate = clamped(image.color);
  if (plate.a <= 0 || image.rect.width <= 0 || image.rect.height <= 0) return;
  // A joystick draws its own base and knob, so that the knob can show where it is pushed.
  if (activeSibling<Joystick>(image)) return;
  const Button* button = image.object().component<Button>();
  if (button && !button->interactable) plate = greyed(plate);
  if (image.sprite.empty() || fillsCanvas(image.rect, canvas)) {
    batch.fillRect(image.rect, plate);
    return;
  }
  batch.fillRoundedRect(image.rect, plateRadius(image.rect), plate);
  drawPictogram(batch, font, image.sprite, image.rect, inkFor(plate), plate);
}

void drawLabel(const UiTools& tools, const TextLabel& label) {
  const Color color = clamped(label.color);
  if (label.text().empty() || color.a <= 0) return;
  UiBatch& batch = tools.batch;
  const Font& font = tools.font;
  const Rect box = textBox(label.rect);
  const TextLayout& layout = tools.layouts.fit(font, label.text(), box.width, box.height);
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

void drawSlider(UiBatch& batch, const Slider& slider) {
  const Rect r = slider.rect;
  if (r.width <= 0 || r.height <= 0) return;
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
    drawImage(batch, font, *image, tools.canvas);
  } else if (const auto* label = dynamic_cast<const TextLabel*>(&component)) {
    drawLabel(tools, *label);
  } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
    drawButton(batch, *button);
  } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
    drawSlider(batch, *slider);
  } else if (const auto* axisButton = dynamic_cast<const AxisButton*>(&component)) {
    drawAxisButton(batch, font, *axisButton);
  } else if (const auto* stick = dynamic_cast<const Joystick*>(&component)) {
    drawJoystick(batch, *stick);
  }
}

}  // namespace glowplug
