// What each UI widget looks like, as triangles in the batch. Only the look: which widgets are
// drawn and in what order is the renderer's business.
#pragma once

#include <unordered_set>

#include "engine/component.h"
#include "frontend/font.h"
#include "frontend/ui_batch.h"
#include "frontend/ui_text_layout.h"
#include "frontend/ui_world_labels.h"

namespace glowplug {

// What drawing the widgets needs besides the widget itself.
struct UiTools {
  UiBatch& batch;
  const Font& font;
  TextLayoutCache& layouts;
  Vec2 canvas;     // the size of the whole UI canvas
  WorldView view;  // where labels of the world are seen from
  // Labels a face in the world already shows (a till's display): not drawn again here.
  const std::unordered_set<const Component*>* shownOnFaces = nullptr;
};

// Adds `component` to the batch when it is a visible widget (an image, a label, a button
// without an image of its own, a slider, an axis button or a joystick); anything else, touch
// areas included, adds nothing.
void drawWidget(const UiTools& tools, const Component& component);

}  // namespace glowplug
