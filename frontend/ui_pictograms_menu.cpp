// Pictograms of the menus' and the settings panel's buttons.
#include "frontend/ui_pictogram_painter.h"

namespace glowplug {
namespace {

void play(PictogramPainter& p) {
  p.polygon({{-0.5f, 0.78f}, {-0.5f, -0.78f}, {0.82f, 0}});
}

// The power sign: leaving the game.
void power(PictogramPainter& p) {
  // The end is 62 + 360, so the arc sweeps 304 degrees the long way round and leaves a gap of 56
  // at the top for the upright stroke. Ending at 62 would draw only the piece across the gap.
  p.arc(0, -0.08f, 0.68f, 118, 422, 0.18f);
  p.line(0, 0.9f, 0, 0.05f, 0.18f);
}

void gear(PictogramPainter& p) {
  // The teeth begin at 0.5, inside the disc of radius 0.64, which hides their inner ends. The
  // paper hole comes last so that it cuts through the disc.
  for (int tooth = 0; tooth < 8; ++tooth) {
    p.turn(tooth * 45.0f);
    p.polygon({{-0.2f, 0.5f}, {0.2f, 0.5f}, {0.14f, 0.92f}, {-0.14f, 0.92f}});
  }
  p.turn(0);
  p.disc(0, 0, 0.64f);
  p.paperColour();
  p.disc(0, 0, 0.26f);
}

void listLines(PictogramPainter& p) {
  for (const float y : {0.5f, 0.0f, -0.5f}) p.box(-0.78f, y - 0.12f, 0.78f, y + 0.12f, 0.1f);
}

// One to three of three bars, for the low, medium and high quality.
void qualityBars(PictogramPainter& p, int filled) {
  // The bars are 0.44 wide and start 0.58 apart, which leaves gaps of 0.14 and fills the width
  // from -0.8 to 0.8.
  const float lefts[3] = {-0.8f, -0.22f, 0.36f};
  const float tops[3] = {-0.2f, 0.3f, 0.8f};
  // Bars not reached keep 28% of the ink's alpha, so the scale of three still shows: with `filled`
  // at 2 the first two are solid and the third is faint.
  const Color faint{p.ink().r, p.ink().g, p.ink().b, p.ink().a * 0.28f};
  for (int bar = 0; bar < 3; ++bar) {
    p.colour(bar < filled ? p.ink() : faint);
    p.box(lefts[bar], -0.8f, lefts[bar] + 0.44f, tops[bar], 0.06f);
  }
}

void frameRate(PictogramPainter& p) {
  p.text(U"60", 0, 0, 1.2f);
}

// `eaves` is the height where the walls end; the roof rises 0.9 of the half width above it, so the
// town's left house peaks at 0.15 + 0.36 = 0.51. The windows hang down to eaves - 0.5, so eaves
// below -0.32 would push them through the ground line at -0.82.
void house(PictogramPainter& p, float x, float halfWidth, float eaves) {
  p.polygon({{x - halfWidth, -0.82f},
             {x + halfWidth, -0.82f},
             {x + halfWidth, eaves},
             {x, eaves + halfWidth * 0.9f},
             {x - halfWidth, eaves}});
  p.paperColour();
  p.box(x - halfWidth * 0.45f, eaves - 0.5f, x - halfWidth * 0.05f, eaves - 0.15f);
  p.box(x + halfWidth * 0.05f, eaves - 0.5f, x + halfWidth * 0.45f, eaves - 0.15f);
  // Callers go on drawing after a house: without this the town's second house would come out in
  // paper colour.
  p.inkColour();
}

void town(PictogramPainter& p) {
  house(p, -0.42f, 0.4f, 0.15f);
  house(p, 0.45f, 0.34f, -0.05f);
}

// Only the crown scales. The trunk keeps its size, so trees of any scale stand on the same ground
// line as the houses, -0.82.
void tree(PictogramPainter& p, float x, float scale) {
  p.polygon(
      {{x, 0.9f * scale}, {x - 0.42f * scale, -0.3f * scale}, {x + 0.42f * scale, -0.3f * scale}});
  p.box(x - 0.08f, -0.82f, x + 0.08f, -0.25f);
}

void countryside(PictogramPainter& p) {
  tree(p, -0.55f, 1);
  house(p, 0.35f, 0.38f, -0.2f);
}

void trees(PictogramPainter& p) {
  tree(p, -0.38f, 1);
  tree(p, 0.42f, 0.8f);
}

void picture(PictogramPainter& p) {
  p.polyline({{-0.85f, -0.7f}, {0.85f, -0.7f}, {0.85f, 0.7f}, {-0.85f, 0.7f}}, 0.12f, true);
  p.polygon({{-0.65f, -0.5f}, {-0.15f, 0.2f}, {0.35f, -0.5f}});
  p.polygon({{0.05f, -0.5f}, {0.38f, -0.08f}, {0.68f, -0.5f}});
  p.disc(0.42f, 0.35f, 0.14f);
}

// A gauge with its needle: the frame counter.
void gauge(PictogramPainter& p) {
  p.arc(0, -0.3f, 0.78f, 0, 180, 0.14f);
  for (const float a : {30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
    // The tick is drawn upright, at 90 degrees from the +x axis, so the turn is the difference: 90
    // needs none and 30 turns it 60 clockwise.
    p.turn(a - 90);
    p.line(0, 0.22f, 0, 0.36f, 0.09f);
  }
  // Otherwise the needle and its hub would be turned by the last tick's 60 degrees.
  p.turn(0);
  p.line(0, -0.3f, 0.42f, 0.25f, 0.12f);
  p.disc(0, -0.3f, 0.13f);
}

void car(PictogramPainter& p) {
  p.polygon({{-0.52f, 0.12f}, {0.52f, 0.12f}, {0.36f, 0.62f}, {-0.36f, 0.62f}});
  // Body and cabin overlap between 0.12 and 0.16, and the wheels reach up into the body, so the
  // parts read as one outline. The windscreen and lamps are paper and must follow all the ink.
  p.box(-0.85f, -0.5f, 0.85f, 0.16f, 0.12f);
  p.box(-0.72f, -0.8f, -0.42f, -0.45f, 0.05f);
  p.box(0.42f, -0.8f, 0.72f, -0.45f, 0.05f);
  p.paperColour();
  p.polygon({{-0.38f, 0.2f}, {0.38f, 0.2f}, {0.27f, 0.52f}, {-0.27f, 0.52f}});
  p.disc(-0.58f, -0.18f, 0.12f);
  p.disc(0.58f, -0.18f, 0.12f);
}

void subtitles(PictogramPainter& p) {
  p.polyline({{-0.85f, -0.65f}, {0.85f, -0.65f}, {0.85f, 0.65f}, {-0.85f, 0.65f}}, 0.12f, true);
  p.line(-0.52f, -0.1f, 0.52f, -0.1f, 0.13f);
  p.line(-0.36f, -0.38f, 0.36f, -0.38f, 0.13f);
}

void steeringWheel(PictogramPainter& p) {
  p.ring(0, 0, 0.76f, 0.17f);
  p.disc(0, 0, 0.22f);
  p.line(-0.7f, 0.05f, 0.7f, 0.05f, 0.16f);
  p.line(0, 0, 0, -0.7f, 0.16f);
}

void screenWithPlay(PictogramPainter& p) {
  p.polyline({{-0.85f, -0.5f}, {0.85f, -0.5f}, {0.85f, 0.75f}, {-0.85f, 0.75f}}, 0.12f, true);
  p.polygon({{-0.22f, 0.4f}, {-0.22f, -0.18f}, {0.3f, 0.11f}});
  p.line(-0.4f, -0.82f, 0.4f, -0.82f, 0.12f);
}

void camera(PictogramPainter& p) {
  p.box(-0.85f, -0.45f, 0.3f, 0.45f, 0.1f);
  p.polygon({{0.3f, 0}, {0.86f, 0.42f}, {0.86f, -0.42f}});
}

void speechBubble(PictogramPainter& p) {
  p.box(-0.85f, -0.32f, 0.85f, 0.72f, 0.24f);
  // The tail starts at -0.25, above the bubble's lower edge at -0.32, so the two merge without a
  // seam.
  p.polygon({{-0.5f, -0.25f}, {-0.08f, -0.25f}, {-0.58f, -0.8f}});
  p.paperColour();
  for (const float x : {-0.4f, 0.0f, 0.4f}) p.disc(x, 0.2f, 0.1f);
}

}  // namespace

// Some names share a routine, such as "fps60" with "highfps" and "trees" with "woods"; a change to
// the drawing shows on both buttons.
void addMenuPictograms(PictogramTable& t) {
  t["play"] = play;
  t["quit"] = power;
  t["gear"] = gear;
  t["menu"] = listLines;
  t["low"] = [](PictogramPainter& p) { qualityBars(p, 1); };
  t["medium"] = [](PictogramPainter& p) { qualityBars(p, 2); };
  t["high"] = [](PictogramPainter& p) { qualityBars(p, 3); };
  t["fps60"] = frameRate;
  t["highfps"] = frameRate;
  t["town"] = town;
  t["countryside"] = countryside;
  t["trees"] = trees;
  t["woods"] = trees;
  t["images"] = picture;
  t["counter"] = gauge;
  t["trafficbutton"] = car;
  t["subtitlesbutton"] = subtitles;
  t["carcontrols"] = steeringWheel;
  t["watch_ad"] = screenWithPlay;
  t["video"] = camera;
  t["chat"] = speechBubble;
}

}  // namespace glowplug
