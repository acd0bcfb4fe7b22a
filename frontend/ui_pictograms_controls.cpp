// Pictograms of the driving, cycling and on-foot controls.
#include "frontend/ui_pictogram_painter.h"

namespace glowplug {
namespace {

// Drawn pointing up; turns run counter-clockwise, so 90 points left and takes the tip from (0,
// 0.85) to (-0.85, 0). The shaft reaches 0.08, past the head's base at 0.02, so that no soft edge
// shows as a seam between them. It is a box without a radius, which turns along with the head.
void arrow(PictogramPainter& p, float turnDegrees) {
  p.turn(turnDegrees);
  p.polygon({{0, 0.85f}, {-0.78f, 0.02f}, {0.78f, 0.02f}});
  p.box(-0.28f, -0.82f, 0.28f, 0.08f);
}

// The second chevron is the first one lowered by 0.67; both turn about the square's centre, so 180
// degrees makes the pair point down.
void chevrons(PictogramPainter& p, float turnDegrees) {
  p.turn(turnDegrees);
  p.polyline({{-0.7f, 0.05f}, {0, 0.68f}, {0.7f, 0.05f}}, 0.26f);
  p.polyline({{-0.7f, -0.62f}, {0, 0.01f}, {0.7f, -0.62f}}, 0.26f);
}

// The shaft starts at x = -0.2, which is the ring's centre plus its radius (-0.5 + 0.3), so the
// two join. The teeth hang below y, the longer by 0.3.
void key(PictogramPainter& p, float y) {
  p.ring(-0.5f, y, 0.3f, 0.15f);
  p.line(-0.2f, y, 0.85f, y, 0.17f);
  p.line(0.5f, y, 0.5f, y - 0.3f, 0.14f);
  p.line(0.74f, y, 0.74f, y - 0.24f, 0.14f);
}

// The key moves away from the arrow to make room for it. For `up` it lies at -0.28 and its ring
// ends near 0.1, clear of the arrowhead's base at 0.42.
void keyTurn(PictogramPainter& p, bool up) {
  key(p, up ? -0.28f : 0.38f);
  if (up) {
    p.polygon({{0, 0.9f}, {-0.32f, 0.42f}, {0.32f, 0.42f}});
  } else {
    p.polygon({{0, -0.9f}, {-0.32f, -0.42f}, {0.32f, -0.42f}});
  }
}

// A headlamp lens with its beams: level for the main beam, dipped for the low beam.
void headlamp(PictogramPainter& p, float dip) {
  p.polygon({{0.2f, 0.55f},
             {0.55f, 0.45f},
             {0.78f, 0.22f},
             {0.85f, 0},
             {0.78f, -0.22f},
             {0.55f, -0.45f},
             {0.2f, -0.55f}});
  // Only the far end of a beam drops, so the beams stay attached to the lens: with a dip of 0.3
  // the top one runs from (-0.05, 0.42) down to (-0.85, 0.12).
  for (const float y : {0.42f, 0.14f, -0.14f, -0.42f}) p.line(-0.85f, y - dip, -0.05f, y, 0.13f);
}

// The shape is drawn pointing left, and the mirror moves its tip from x = -0.9 to 0.9. That
// reverses the corners' winding, which fillConvex accepts.
void blinker(PictogramPainter& p, bool right) {
  p.mirror(right);
  p.polygon({{-0.9f, 0}, {-0.1f, 0.7f}, {-0.1f, -0.7f}});
  p.box(-0.12f, -0.26f, 0.75f, 0.26f);
}

void hazards(PictogramPainter& p) {
  // The alpha still comes from the ink, so the red is as transparent as any other pictogram on
  // that plate.
  p.colour(Color{0.88f, 0.1f, 0.08f, p.ink().a});
  p.polyline({{0, 0.82f}, {-0.88f, -0.68f}, {0.88f, -0.68f}}, 0.17f, true);
  p.polyline({{0, 0.28f}, {-0.32f, -0.3f}, {0.32f, -0.3f}}, 0.1f, true);
}

// The windscreen seen from inside, with the wiper standing half way through its sweep.
void wipers(PictogramPainter& p) {
  p.polyline({{-0.9f, -0.62f}, {0.9f, -0.62f}, {0.68f, 0.62f}, {-0.68f, 0.62f}}, 0.11f, true);
  // The arc, the wiper's lower end and the hub all share the pivot (0, -0.62); move them together.
  p.arc(0, -0.62f, 0.72f, 25, 155, 0.07f);
  p.line(0, -0.62f, -0.42f, 0.3f, 0.15f);
  p.disc(0, -0.62f, 0.14f);
}

// The parking brake's lamp: a P in a circle between two brackets; struck through when off.
void handbrake(PictogramPainter& p, bool on) {
  p.ring(0, 0, 0.58f, 0.11f);
  p.text(U"P", 0, 0, 0.62f);
  p.arc(0, 0, 0.86f, 130, 230, 0.11f);
  // Written from -50, not 310: arc() interpolates between the two numbers, so 310 to 50 would
  // sweep 260 degrees the other way round, through the left side.
  p.arc(0, 0, 0.86f, -50, 50, 0.11f);
  if (on) return;
  // The wider paper line must come first. It clears a gap through the P and the rings, and the ink
  // line on top leaves (0.3 - 0.13) / 2 = 0.085 of paper on either side.
  p.paperColour();
  p.line(-0.8f, -0.8f, 0.8f, 0.8f, 0.3f);
  p.inkColour();
  p.line(-0.8f, -0.8f, 0.8f, 0.8f, 0.13f);
}

void stick(PictogramPainter& p) {
  p.ring(0, 0, 0.85f, 0.1f);
  p.disc(0, 0, 0.38f);
}

void pedal(PictogramPainter& p) {
  p.box(-0.45f, -0.88f, 0.45f, 0.88f, 0.14f);
  // The grooves are paper drawn over the ink, so they have to follow the box.
  p.paperColour();
  for (const float y : {-0.5f, -0.15f, 0.2f, 0.55f}) p.line(-0.28f, y, 0.28f, y, 0.12f);
}

void jump(PictogramPainter& p) {
  p.polyline({{-0.65f, 0.12f}, {0, 0.78f}, {0.65f, 0.12f}}, 0.22f);
  p.polyline({{-0.65f, -0.38f}, {0, 0.28f}, {0.65f, -0.38f}}, 0.22f);
  p.line(-0.85f, -0.82f, 0.85f, -0.82f, 0.14f);
}

void chair(PictogramPainter& p) {
  p.polyline({{-0.42f, 0.88f}, {-0.42f, -0.05f}, {0.52f, -0.05f}}, 0.2f);
  p.line(-0.42f, -0.05f, -0.42f, -0.88f, 0.16f);
  p.line(0.46f, -0.05f, 0.46f, -0.88f, 0.16f);
}

void carSeat(PictogramPainter& p) {
  p.polyline({{-0.6f, 0.85f}, {-0.32f, -0.25f}, {0.68f, -0.25f}}, 0.28f);
  p.line(-0.6f, -0.72f, 0.6f, -0.72f, 0.14f);
  p.line(0, -0.25f, 0, -0.72f, 0.14f);
}

void hand(PictogramPainter& p) {
  // The fingers start at -0.1, inside the palm that ends at 0.1. The discs' radius is half the
  // fingers' width, which rounds off the tips.
  p.box(-0.5f, -0.88f, 0.42f, 0.1f, 0.24f);
  const float fingers[4][2] = {{-0.37f, 0.52f}, {-0.12f, 0.78f}, {0.13f, 0.72f}, {0.36f, 0.5f}};
  for (const auto& f : fingers) {
    p.line(f[0], -0.1f, f[0], f[1], 0.2f);
    p.disc(f[0], f[1], 0.1f);
  }
  p.line(-0.42f, -0.35f, -0.82f, 0.12f, 0.2f);
  p.disc(-0.82f, 0.12f, 0.1f);
}

void tray(PictogramPainter& p) {
  p.polyline({{-0.78f, 0.05f}, {-0.78f, -0.78f}, {0.78f, -0.78f}, {0.78f, 0.05f}}, 0.15f);
}

void take(PictogramPainter& p) {
  tray(p);
  p.polygon({{0, -0.38f}, {-0.45f, 0.14f}, {0.45f, 0.14f}});
  p.box(-0.15f, 0.1f, 0.15f, 0.92f);
}

void throwAway(PictogramPainter& p) {
  tray(p);
  // Turned only after the tray is drawn, so the tray stays level. A negative turn is clockwise:
  // the arrow leans right, its tip landing near (0.71, 0.66).
  p.turn(-35);
  p.polygon({{0.2f, 0.95f}, {-0.22f, 0.45f}, {0.62f, 0.45f}});
  p.box(0.06f, -0.3f, 0.34f, 0.5f);
}

// A plus in a ring to install; without the upright stroke it is a minus.
void fitting(PictogramPainter& p, bool install) {
  p.ring(0, 0, 0.78f, 0.14f);
  p.line(-0.42f, 0, 0.42f, 0, 0.2f);
  if (install) p.line(0, -0.42f, 0, 0.42f, 0.2f);
}

// The frame's tubes meet at repeated coordinates, such as the wheel centres (±0.52, -0.28) and the
// joints (-0.12, 0.3) and (0.36, 0.3). Moving one means changing each line that names it.
void bicycle(PictogramPainter& p) {
  p.ring(-0.52f, -0.28f, 0.36f, 0.1f);
  p.ring(0.52f, -0.28f, 0.36f, 0.1f);
  p.polyline({{-0.52f, -0.28f}, {-0.12f, 0.3f}, {0.36f, 0.3f}, {0.52f, -0.28f}}, 0.1f);
  p.polyline({{-0.52f, -0.28f}, {0.04f, -0.28f}, {-0.12f, 0.3f}}, 0.1f);
  p.line(0.04f, -0.28f, 0.36f, 0.3f, 0.1f);
  p.line(-0.26f, 0.48f, 0.0f, 0.48f, 0.12f);
  p.polyline({{0.36f, 0.3f}, {0.32f, 0.55f}, {0.52f, 0.55f}}, 0.1f);
}

void bell(PictogramPainter& p) {
  // Body and rim are separate polygons because the flared outline as a whole is not convex, which
  // fillConvex requires.
  p.polygon({{-0.5f, -0.35f},
             {0.5f, -0.35f},
             {0.46f, 0.3f},
             {0.3f, 0.55f},
             {0, 0.62f},
             {-0.3f, 0.55f},
             {-0.46f, 0.3f}});
  p.polygon({{-0.82f, -0.56f}, {0.82f, -0.56f}, {0.52f, -0.3f}, {-0.52f, -0.3f}});
  p.disc(0, 0.7f, 0.12f);
  p.disc(0, -0.74f, 0.15f);
}

void lamp(PictogramPainter& p) {
  p.disc(0, 0.25f, 0.48f);
  p.polygon({{-0.28f, -0.1f}, {0.28f, -0.1f}, {0.22f, -0.5f}, {-0.22f, -0.5f}});
  p.box(-0.22f, -0.82f, 0.22f, -0.56f, 0.06f);
  // One short ray, turned about the square's centre. turn() sets the angle rather than adding to
  // it, so -60 puts the ray's inner end at about (0.71, 0.41), on the right. The last turn stays
  // in force, so a shape added after the loop needs turn(0) first.
  for (const float a : {-60.0f, -25.0f, 25.0f, 60.0f}) {
    p.turn(a);
    p.line(0, 0.82f, 0, 0.98f, 0.1f);
  }
}

void zoom(PictogramPainter& p) {
  p.ring(-0.18f, 0.18f, 0.52f, 0.16f);
  // The handle starts where the ring passes at its lower right: -0.18 + 0.52 * cos 45° is about
  // 0.19.
  p.line(0.2f, -0.2f, 0.82f, -0.82f, 0.26f);
}

void closeCross(PictogramPainter& p) {
  p.line(-0.66f, -0.66f, 0.66f, 0.66f, 0.26f);
  p.line(-0.66f, 0.66f, 0.66f, -0.66f, 0.26f);
}

}  // namespace

// A table entry takes the painter alone, so pictures with a further parameter are wrapped in
// lambdas that fix it. Names are matched exactly, capitals included.
void addControlPictograms(PictogramTable& t) {
  t["up"] = [](PictogramPainter& p) { arrow(p, 0); };
  t["left"] = [](PictogramPainter& p) { arrow(p, 90); };
  t["down"] = [](PictogramPainter& p) { arrow(p, 180); };
  t["right"] = [](PictogramPainter& p) { arrow(p, 270); };
  t["selector_up"] = [](PictogramPainter& p) { chevrons(p, 0); };
  t["selector_down"] = [](PictogramPainter& p) { chevrons(p, 180); };
  t["key_up"] = [](PictogramPainter& p) { keyTurn(p, true); };
  t["key_down"] = [](PictogramPainter& p) { keyTurn(p, false); };
  t["lights_up"] = [](PictogramPainter& p) { headlamp(p, 0); };
  t["lights_down"] = [](PictogramPainter& p) { headlamp(p, 0.3f); };
  t["blinker_left"] = [](PictogramPainter& p) { blinker(p, false); };
  t["blinker_right"] = [](PictogramPainter& p) { blinker(p, true); };
  t["hazards"] = hazards;
  t["wipers"] = wipers;
  t["handbrake_on"] = [](PictogramPainter& p) { handbrake(p, true); };
  t["handbrake_off"] = [](PictogramPainter& p) { handbrake(p, false); };
  t["stick"] = stick;
  t["joystick"] = stick;
  t["pedal"] = pedal;
  t["brake"] = pedal;
  t["jump"] = jump;
  t["sit"] = chair;
  t["seat"] = carSeat;
  t["hand"] = hand;
  t["take"] = take;
  t["throw"] = throwAway;
  t["install"] = [](PictogramPainter& p) { fitting(p, true); };
  t["uninstall"] = [](PictogramPainter& p) { fitting(p, false); };
  t["bicycle"] = bicycle;
  t["bell"] = bell;
  t["lamp"] = lamp;
  t["zoom"] = zoom;
  t["close"] = closeCross;
}

}  // namespace glowplug
