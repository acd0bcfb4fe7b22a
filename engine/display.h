// What a front-end that draws the game offers the rest of the program: the picture of the frame
// in progress, for scripts and tests to look at. Headless runs have no display.
#pragma once

#include <filesystem>

#include "engine/math.h"

namespace glowplug {

// A rectangle of the 1920 × 1080 UI canvas, in canvas pixels from the bottom left.
struct CanvasRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The mean colour of a region and how much it varies: per channel 0 to 1, the spread being the
// standard deviation over the region's pixels.
struct PixelStats {
  Color mean;
  Color spread;
  float luma() const { return 0.2126f * mean.r + 0.7152f * mean.g + 0.0722f * mean.b; }
};

class Display {
 public:
  virtual ~Display() = default;
  // The picture of the current frame as the player sees it (world and UI), drawn now if this
  // frame has not been drawn yet. Only valid in the frame's render phase and after it.
  virtual PixelStats pixels(const CanvasRect& region) = 0;
  // Writes the current frame's picture as a PNG file.
  virtual void screenshot(const std::filesystem::path& file) = 0;
};

}  // namespace glowplug
