// The taxi in the town at noon as a player sees it: from beside it (paint, doors, wheels in their
// arches, the cabin's glass under the roof), with a door repainted, and from the driver's seat
// (the gauges facing the driver, the needles drawn where the powertrain turned them, the street
// through the windscreen, the cassette player and the road atlas on the dashboard).
#include <string>

#include "engine/material.h"
#include "engine/renderer.h"
#include "tests/frontend/viewpoint.h"

namespace glowplug::test {
namespace {

// A point in the taxi's own frame (x right, y up, z forward), in the world.
Vec3 onTaxi(Viewpoint& view, Vec3 local) {
  const SceneObject& taxi = view.object("Taxi");
  return taxi.position() + taxi.rotation() * local;
}

bool yellow(const std::array<double, 3>& c) {
  return c[0] > 0.4 && c[1] > 0.3 && c[0] > c[2] * 2.5;
}

TEST(TaxiLook, FromBesideItThePaintTheWheelsAndTheCabinShow) {
  Viewpoint view("Town", 12);
  view.look(onTaxi(view, {-3.6f, 1.4f, 0.2f}), onTaxi(view, {0, 0.6f, 0}));
  view.save("taxi_side_noon");

  const Vec3 door = view.object("Taxi/Paintwork/DoorFL/Hinge/Panel").position();
  EXPECT_TRUE(yellow(view.color(view.around(door, 4))));
  // The front wheel sits in its arch: a dark tyre under a light hub cap, both below the body.
  const Vec3 hub = view.object("Taxi/Paintwork/WheelFL/Wheel").position();
  const double tyre = view.luma(view.around(hub + Vec3{0, -0.26f, 0}, 2));
  const double cap = view.luma(view.around(hub + Vec3{-0.11f, 0, 0}, 2));
  EXPECT_LT(tyre, 0.15);
  EXPECT_GT(cap, tyre + 0.2);
  EXPECT_LT(hub.y, door.y);
  // The roof is the top of the car: above it there is no paint.
  const Vec3 roof = view.object("Taxi/Paintwork/CarBody/Roof").position();
  EXPECT_FALSE(yellow(view.color(view.around(roof + Vec3{0, 0.35f, 0}, 3))));
}

TEST(TaxiLook, ADoorPaintedBlueShowsBlueWhileTheOthersStayYellow) {
  Viewpoint view("Town", 12);
  auto* blue = dynamic_cast<Material*>(view.run().scene().findAsset("BlueSprayPaint"));
  ASSERT_NE(blue, nullptr);
  // The spray puts its paint into the front door's paint slot, as the paint job does.
  view.object("Taxi/Paintwork/DoorFL").component<Renderer>()->materials[1] = blue;
  view.look(onTaxi(view, {-3.6f, 1.4f, 0.2f}), onTaxi(view, {0, 0.6f, 0}));
  view.save("taxi_side_painted");

  const auto front =
      view.color(view.around(view.object("Taxi/Paintwork/DoorFL/Hinge/Panel").position(), 4));
  const auto rear =
      view.color(view.around(view.object("Taxi/Paintwork/DoorRL/Hinge/Panel").position(), 4));
  EXPECT_GT(front[2], front[0] * 1.5);
  EXPECT_TRUE(yellow(rear));
}

TEST(TaxiLook, FromTheDriversSeatTheGaugesFaceTheDriverAndTheStreetShowsAhead) {
  Viewpoint view("Town", 12);
  // With the tachometer bought and fitted: the taxi comes without one.
  view.object("Taxi/Cabin/Dashboard/TachometerGauge").setActive(true);
  const Vec3 eye = onTaxi(view, {-0.486f, 1.01f, -0.02f});
  view.look(eye, onTaxi(view, {-0.486f, 0.83f, 1.0f}));
  view.save("taxi_seat_noon");

  const double dial =
      view.luma(view.around(view.object("Taxi/Cabin/Dashboard/Cluster").position(), 3));
  const double board = view.luma(view.around(onTaxi(view, {-0.12f, 0.76f, 0.64f}), 3));
  EXPECT_GT(dial, 0.35);
  EXPECT_GT(dial, board + 0.2);
  // Each needle is drawn where the powertrain turned it: its pointer's middle is needle-orange.
  for (const char* needle : {"SpeedNeedle", "TachometerGauge/TachometerNeedle"}) {
    SCOPED_TRACE(needle);
    const SceneObject& pointer =
        view.object(std::string("Taxi/Cabin/Dashboard/") + needle + "/Pointer");
    const auto c = view.color(view.around(pointer.position(), 0));
    EXPECT_GT(c[0], 0.45);
    EXPECT_GT(c[0], c[2] + 0.25);
  }
  // Through the windscreen, well above the bonnet, the street and the sky are bright.
  EXPECT_GT(view.luma(view.around(onTaxi(view, {-0.486f, 1.5f, 8}), 6)), 0.35);
}

// Turned towards the middle of the dashboard, the driver sees the cassette player's face set in the
// dash (its amber display glass and its knobs, not the housing's black side) and the road atlas
// lying blue on the dash top, neither sunk into the dash nor standing in the windscreen.
TEST(TaxiLook, FromTheDriversSeatTheCassettePlayerAndTheAtlasShowOnTheDashboard) {
  Viewpoint view("Town", 12);
  const Vec3 eye = onTaxi(view, {-0.486f, 1.01f, -0.02f});
  view.look(eye, onTaxi(view, {0.1f, 0.78f, 0.6f}));
  view.save("taxi_seat_dash_middle");

  const auto glass =
      view.color(view.around(view.object("Taxi/CassettePlayer/Fascia/Glass").position(), 1));
  EXPECT_GT(glass[0], glass[2] + 0.2) << "the display glass is hidden";
  const auto atlas =
      view.color(view.around(view.object("Taxi/Paintwork/CarBody/RoadAtlas").position(), 2));
  EXPECT_GT(atlas[2], atlas[0] + 0.1) << "the atlas is hidden";
}

}  // namespace
}  // namespace glowplug::test
