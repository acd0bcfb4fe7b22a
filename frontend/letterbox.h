// Where the game's 16:9 picture sits in the window: the largest rectangle of the canvas's aspect,
// centred, with black bars on the other sides. The world and the UI are both drawn into it, so a
// point on the screen means the same to a finger and to the picture.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace glowplug {

struct Letterbox {
  int x = 0, y = 0, width = 1, height = 1;  // drawable pixels, from the bottom left

  static Letterbox fit(int drawableWidth, int drawableHeight, Vec2 canvas) {
    const float scale = std::min(static_cast<float>(drawableWidth) / canvas.x,
                                 static_cast<float>(drawableHeight) / canvas.y);
    Letterbox box;
    box.width = std::max(1, static_cast<int>(std::lround(canvas.x * scale)));
    box.height = std::max(1, static_cast<int>(std::lround(canvas.y * scale)));
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
  }

  // A drawable pixel, counted from the top left as window events give it, on the canvas.
  Vec2 toCanvas(float pixelX, float pixelYFromTop, int drawableHeight, Vec2 canvas) const {
    const float fromBottom = static_cast<float>(drawableHeight) - pixelYFromTop;
    return {(pixelX - static_cast<float>(x)) * canvas.x / static_cast<float>(width),
            (fromBottom - static_cast<float>(y)) * canvas.y / static_cast<float>(height)};
  }
};

}  // namespace glowplug
