// Labels that belong to the world: a TextLabel without a rect that is no button's word (the
// taxi's odometer, the telephone's little screen). Each is drawn where its object is, as the
// camera sees it, with letters the size such a display has, and only near by: a player reads
// them standing at the telephone or sitting at the wheel, and from further away they would show
// through the walls and the car body in front of them. A label that a FaceText paints on a face
// of the world is left to it.
#pragma once

#include "engine/math.h"

namespace glowplug {

class Scene;
class TextLabel;
struct UiTools;

// The camera the world is drawn from, as far as placing labels needs it.
struct WorldView {
  bool present = false;
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60;  // vertical, degrees
};

// The first active and enabled camera in scene order, as the world's pass takes it.
WorldView findWorldView(const Scene& scene);

// Letters of a world label are this tall (metres), and it is drawn only up to this distance.
inline constexpr float kWorldLetterHeight = 0.04f;
inline constexpr float kWorldLabelReach = 2.2f;

// Where a world point shows on the canvas, and how many canvas pixels a metre spans there.
struct CanvasPoint {
  bool inFront = false;
  Vec2 position;
  float pixelsPerMetre = 0;
};
CanvasPoint projectToCanvas(const WorldView& view, Vec3 point, Vec2 canvas);

void drawWorldLabel(const UiTools& tools, const TextLabel& label);

}  // namespace glowplug
