/*
 * Turns a point in the world into canvas pixels and draws a label's text there on a small dark
 * panel. findWorldView captures the camera, projectToCanvas does the perspective, and
 * drawWorldLabel takes the view and canvas size from its tools instead of searching the scene. Its
 * tests run before the text is decoded and measured, so a label out of reach costs little.
 */
#include "frontend/ui_world_labels.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "frontend/ui_text_layout.h"
#include "frontend/ui_widgets.h"

namespace glowplug {
namespace {

// A display's glass behind its digits: they read on a dark panel whatever the body around is.
constexpr Color kDisplayGlass{0.03f, 0.05f, 0.04f, 0.72f};

}  // namespace

WorldView findWorldView(const Scene& scene) {
  for (const Component* c : scene.components()) {
    const auto* camera = dynamic_cast<const Camera*>(c);
    if (!camera || !camera->isActiveAndEnabled()) continue;
    // Keeps tan of the half angle above zero and finite: 0 degrees would make projectToCanvas
    // divide by zero, and 180 would blow up.
    return {true, camera->object().position(), camera->object().rotation(),
            std::clamp(camera->fieldOfView, 1.0f, 170.0f)};
  }
  // present stays false, and drawWorldLabel then draws nothing.
  return {};
}

CanvasPoint projectToCanvas(const WorldView& view, Vec3 point, Vec2 canvas) {
  const Vec3 local = view.rotation.inverse() * (point - view.position);
  // Rejects points behind the camera or within 5 cm of it, where dividing by the depth would
  // mirror or explode the result.
  if (local.z <= 0.05f) return {};
  // Half the height, in metres, of what the camera sees at this depth. With 60 degrees and a depth
  // of 2 m it is 1.155, so a canvas 1080 pixels high gives about 468 pixels per metre and a 0.04 m
  // letter is about 19 pixels tall.
  const float halfHeight = std::tan(view.fieldOfView * 0.5f * mathf::kDeg2Rad) * local.z;
  const float aspect = canvas.x / canvas.y;
  const float x = local.x / (halfHeight * aspect), y = local.y / halfHeight;
  return {
      true, {(x + 1) * 0.5f * canvas.x, (y + 1) * 0.5f * canvas.y}, canvas.y / (2 * halfHeight)};
}

void drawWorldLabel(const UiTools& tools, const TextLabel& label) {
  if (!tools.view.present || label.text().empty()) return;
  if (tools.shownOnFaces && tools.shownOnFaces->count(&label)) return;
  const Vec3 at = label.object().position();
  const float distance = (at - tools.view.position).length();
  if (distance > kWorldLabelReach) return;
  const CanvasPoint p = projectToCanvas(tools.view, at, tools.canvas);
  if (!p.inFront) return;
  const float size = kWorldLetterHeight * p.pixelsPerMetre;
  if (size < kMinTextSize) return;
  // Fades out over the last fifth of the reach instead of popping.
  const float fade = mathf::clamp01((kWorldLabelReach - distance) / (kWorldLabelReach * 0.2f));
  const std::u32string text = decodeUtf8(label.text());
  const float width = tools.font.width(text) * size;
  const Rect box{p.position.x - width / 2, p.position.y - size / 2, width, size};
  // Skipped only when the text is wholly outside; a label cut by the edge is still drawn.
  if (box.x + box.width < 0 || box.x > tools.canvas.x || box.y + box.height < 0 ||
      box.y > tools.canvas.y) {
    return;
  }
  const TextLayout layout{size, {text}};
  const float pad = size * 0.3f;
  Color glass = kDisplayGlass;
  // The fade is 1 up to 1.76 m, 0.5 at 1.98 m and 0 at 2.2 m.
  glass.a *= fade;
  tools.batch.fillRoundedRect(
      {box.x - pad, box.y - pad * 0.7f, box.width + 2 * pad, box.height + 1.4f * pad}, pad, glass);
  Color ink = label.color;
  // Clamped before the fade, or an alpha above 1 would delay the letters' fading behind the glass.
  ink.a = mathf::clamp01(ink.a) * fade;
  drawText(tools.batch, tools.font, layout, box, ink);
}

}  // namespace glowplug
