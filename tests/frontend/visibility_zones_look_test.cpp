// The town's interiors drawn only for a player inside them: from the street, through the open
// door, a room's furnishings that only draw are not there (the hall's runner, a shop counter's
// top); with the player inside the room's visibility zone the very same view shows them. Each
// picture is judged by the colour where the furnishing lies in it; the pictures go to /tmp.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "player/interactable.h"
#include "tests/frontend/viewpoint.h"

namespace glowplug::test {
namespace {

using Rgb = std::array<double, 3>;

struct Interior {
  const char* name;
  const char* door;      // an interaction target that opens the way in, or none
  const char* thing;     // a furnishing that only draws, by its path
  Vec3 offset;           // from its origin to where the view meets it
  Vec3 from;             // the camera, in the street looking in
  Vec3 outside, inside;  // where the player stands for each picture
};

double distanceBetween(const Rgb& a, const Rgb& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// The colour where `thing` lies in the view from the street, with the player standing at `foot`.
Rgb seenFromTheStreet(const Interior& room, Vec3 foot, const std::string& picture) {
  Viewpoint town("Town", 12, 120);
  if (room.door) {
    town.object(room.door).component<Interactable>()->onInteract.invoke();
    town.frames(90);  // the door swings open
  }
  town.standAt(foot);
  const Vec3 at = town.object(room.thing).position() + room.offset;
  town.look(room.from, at);
  town.save(picture);
  return town.color(town.around(at, 3));
}

class VisibilityZones : public ::testing::TestWithParam<Interior> {};

TEST_P(VisibilityZones, TheFurnishingsAreDrawnOnlyForAPlayerInside) {
  const Interior& room = GetParam();
  const std::string name = room.name;
  const Rgb outside = seenFromTheStreet(room, room.outside, "zone_" + name + "_outside");
  const Rgb inside = seenFromTheStreet(room, room.inside, "zone_" + name + "_inside");
  EXPECT_GT(distanceBetween(outside, inside), 0.08)
      << "outside " << outside[0] << " " << outside[1] << " " << outside[2] << ", inside "
      << inside[0] << " " << inside[1] << " " << inside[2];
}

// Each furnishing is looked at straight through the doorway, from the pavement in front of it.
INSTANTIATE_TEST_SUITE_P(
    Town, VisibilityZones,
    ::testing::Values(
        // The hall's red runner on the floor, through the flat's front door.
        Interior{"flat",
                 "Buildings/FlatFurniture/FrontDoor",
                 "Buildings/FlatHome/Hall/Runner",
                 {},
                 {16, 1.65f, 14.5f},
                 {16, 0, 12},
                 {17, 0, 20.6f}},
        // The shelf's wooden back above its top board, where the wall behind it is plaster.
        Interior{"supplies_shop",
                 nullptr,
                 "Buildings/Shop/SuppliesShop/Shelf/Back",
                 {0, 0.78f, 0},
                 {-9.2f, 1.65f, 18},
                 {-6, 0, 18},
                 {-12.4f, 0, 16}},
        // The dark top of the electronics shop's counter.
        Interior{"electronics_shop",
                 nullptr,
                 "Buildings/ElectronicsShop/Counter/Top",
                 {},
                 {8.2f, 1.65f, 5.6f},
                 {5, 0, 6},
                 {9.6f, 0, 6}}),
    [](const ::testing::TestParamInfo<Interior>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace glowplug::test
