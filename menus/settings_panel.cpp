#include "menus/settings_panel.h"

#include <cmath>
#include <cstdio>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "menus/menu_choices.h"
#include "player/mouse.h"

namespace glowplug {

std::string formatOneDecimal(float value) {
  // The float is widened exactly, so 2.25f is a true half here and std::round takes it away
  // from zero; printf then only prints tenths that are already rounded.
  const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
  char buffer[64];  // room for the widest float printed in full
  std::snprintf(buffer, sizeof buffer, "%.1f", rounded == 0.0 ? 0.0 : rounded);
  return buffer;
}

void showOneDecimal(TextLabel* label, float value) {
  if (label) label->setText(formatOneDecimal(value));
}

void applyRenderDistance(Camera* camera, float distance) {
  if (camera) camera->farClipPlane = distance;
}

void applyLookSensitivity(Camera* camera, float sensitivity) {
  if (!camera) return;
  if (auto* look = camera->object().component<Mouse>()) look->mousesensitivity = sensitivity;
}

void markQuality(int level, Image* low, Image* medium, Image* high, const Color& notChosen) {
  const auto mark = [&](Image* image, int buttonLevel) {
    if (image) image->color = level == buttonLevel ? menu_choices::kPanelChosen : notChosen;
  };
  mark(low, menu_choices::kQualityLow);
  mark(medium, menu_choices::kQualityMedium);
  mark(high, menu_choices::kQualityHigh);
}

}  // namespace glowplug
