// What each UI widget looks like, as triangles in the batch. Only the look: which widgets are
// drawn and in what order is the renderer's business.
#pragma once

#include "engine/component.h"
#include "frontend/font.h"
#include "frontend/ui_batch.h"

namespace glowplug {

// Adds `component` to the batch when it is a visible widget (an image, a label, a button
// without an image of its own, a slider, an axis button or a joystick); anything else, touch
// areas included, adds nothing. `canvas` is the size of the whole UI canvas: an image that
// fills it is a backdrop and keeps square corners.
void drawWidget(UiBatch& batch, const Font& font, const Component& component, Vec2 canvas);

}  // namespace glowplug
