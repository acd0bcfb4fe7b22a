// Drawing a pictogram in its own square: coordinates from -1 to 1 on both axes, y up, so that
// the pictures are written once whatever size and shape their button has.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/font.h"
#include "frontend/ui_batch.h"

namespace glowplug {

class PictogramPainter {
 public:
  PictogramPainter(UiBatch& batch, const Font& font, Vec2 centre, float halfSize, Color ink,
                   Color paper)
      : batch_(batch), font_(font), centre_(centre), unit_(halfSize), ink_(ink), paper_(paper) {}

  // Later shapes are turned by `degrees` counter-clockwise about the centre (one arrow, four
  // directions) and mirrored left to right when `mirror` (one blinker, two sides).
  void turn(float degrees) { turnDegrees_ = degrees; }
  void mirror(bool on) { mirror_ = on; }
  // Later shapes use `c` instead of the ink (the hazard triangle is red on any plate).
  void colour(Color c) { current_ = c; }
  void paperColour() { current_ = paper_; }
  void inkColour() { current_ = ink_; }
  Color ink() const { return ink_; }

  Vec2 at(float x, float y) const;
  void polygon(std::initializer_list<Vec2> corners);  // convex, pictogram coordinates
  void box(float left, float bottom, float right, float top, float radius = 0);
  void disc(float x, float y, float radius);
  void ring(float x, float y, float radius, float width);
  void arc(float x, float y, float radius, float fromDegrees, float toDegrees, float width);
  void line(float x0, float y0, float x1, float y1, float width);
  void polyline(std::initializer_list<Vec2> points, float width, bool closed = false);
  // Text `height` tall (em) centred on (x, y): digits and a letter are pictures too ("60", "P").
  void text(std::u32string_view text, float x, float y, float height);

 private:
  UiBatch& batch_;
  const Font& font_;
  Vec2 centre_;
  float unit_;
  Color ink_, paper_;
  Color current_ = ink_;
  float turnDegrees_ = 0;
  bool mirror_ = false;
};

using PictogramTable = std::unordered_map<std::string, std::function<void(PictogramPainter&)>>;

// The two halves of the table: controls of the car, the bicycle and the player; and the menus'
// and settings' buttons.
void addControlPictograms(PictogramTable& table);
void addMenuPictograms(PictogramTable& table);

}  // namespace glowplug
