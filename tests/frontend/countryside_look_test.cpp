// The countryside as a player sees it from a few fixed places: the cottage from the yard by day
// and by night with its lamp on, the church with its clock, and the bicycle. Each picture is
// judged by the mean colour of the regions a player would look at, and written to /tmp for a
// developer to look at (the pictures in docs/pictures/ come from these).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/scene_object.h"
#include "frontend/scene_renderer.h"
#include "home/cottage_electrical_meter.h"
#include "tests/frontend/viewpoint.h"
#include "world/day_night_cycle.h"

namespace glowplug::test {
namespace {

using Rgb = std::array<double, 3>;

// The countryside at a given hour. The sun and the ambient light ramp at 0.04 a second, so the
// clock runs for half a minute at the hour before the picture is taken: long enough for the
// light to settle. These pictures are judged in snow, its light fog paling the sky and the
// distance (the weather's own pictures are weather_look_test.cpp's).
class Countryside : public Viewpoint {
 public:
  explicit Countryside(float hours) : Viewpoint("Countryside", 12, 1) {
    setWeather(true);
    clock().TimeCycle = hours / 24;
    clock().dayInSeconds = 1e9f;  // the hour stays while the light settles
    frames(60 * 30);
  }

  DayNightCycle& clock() { return *object("Sky/Sun").component<DayNightCycle>(); }
  void save(const std::string& name) const { Viewpoint::save("countryside_" + name); }
};

// From the yard by the road, facing the cottage's south front (the room's middle is at
// (10, 0, 14), its south wall's face at z = 11.425, the roof's ridge 5 m up).
const Vec3 kYard{9, 1.7, 3.5};
const Vec3 kFront{10, 2.5, 12};

double distanceBetween(const Rgb& a, const Rgb& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

bool greenDominant(const Rgb& c) {
  return c[1] > c[0] * 1.15 && c[1] > c[2] * 1.15;
}

TEST(CountrysideLook, TheCottageFromTheYardAtNoon) {
  Countryside noon(12);
  noon.look(kYard, kFront);
  noon.save("cottage_noon");
  const Rgb grass = noon.region(0.75, 0.0, 1.0, 0.2);  // the meadow right of the path
  const Rgb roof = noon.region(0.4, 0.55, 0.6, 0.65);
  const Rgb sky = noon.region(0.4, 0.85, 0.6, 0.97);
  EXPECT_TRUE(greenDominant(grass)) << grass[0] << " " << grass[1] << " " << grass[2];
  EXPECT_LT(luma(roof), luma(sky) - 0.2);  // a dark tiled roof against the daylight sky
  EXPECT_GT(roof[0], roof[2] + 0.1);       // reddish-brown tiles, where the sky is bluish
  EXPECT_GT(sky[2], sky[0]);
}

TEST(CountrysideLook, TheCottageAtNightWithItsLampsOn) {
  Countryside night(22);
  night.object("CottageElectrics/MeterBox").component<CottageElectricalMeter>()->Light1Enabler();
  night.frames(2);
  night.look(kYard, kFront);
  night.save("cottage_night");
  // The clock's lit windows either side of the door, and the plaster between them and the door.
  const Rgb leftWindow = night.region(0.35, 0.36, 0.4, 0.44);
  const Rgb rightWindow = night.region(0.605, 0.36, 0.64, 0.44);
  const Rgb wall = night.region(0.31, 0.3, 0.335, 0.42);
  EXPECT_GT(luma(leftWindow), luma(wall) + 0.3);
  EXPECT_GT(luma(rightWindow), luma(wall) + 0.3);
  EXPECT_GT(leftWindow[0], leftWindow[2] + 0.2);  // warm lamplight, not the sky's blue
}

// The church stands 95 m north-west of the cottage; its clock is on the tower's east face.
TEST(CountrysideLook, TheChurchWithItsClock) {
  Countryside morning(10.25f);
  morning.look({-36, 2.5, 74}, {-57.5, 11, 80});
  morning.save("church");
  // At 10:15 the minute hand points at three and the hour hand a little past ten: the dial
  // (pale) holds dark hands, so it is not a plain disc.
  const Rgb tower = morning.region(0.3, 0.3, 0.7, 0.4);
  const Rgb sky = morning.region(0.0, 0.93, 0.15, 1.0);
  EXPECT_GT(std::abs(luma(tower) - luma(sky)) + std::abs(tower[2] - sky[2]), 0.05);
}

TEST(CountrysideLook, TheBicycleStandingInTheYard) {
  Countryside noon(12);
  SceneObject& bicycle = noon.object("Bicycle");
  const Vec3 at = bicycle.position();
  const Vec3 from = at + Vec3{2.2f, 0.9f, -0.6f}, middle = at + Vec3{0, 0.55f, 0};
  noon.look(from, middle);
  noon.save("bicycle");
  // Wheels, frame and saddle stand out from the meadow behind them: the same view without the
  // bicycle is another picture there.
  const Rgb wheels = noon.region(0.3, 0.3, 0.45, 0.7), frame = noon.region(0.45, 0.4, 0.6, 0.7);
  const Rgb grass = noon.region(0.0, 0.0, 1.0, 0.08);
  bicycle.setActive(false);
  noon.look(from, middle);
  EXPECT_GT(distanceBetween(wheels, noon.region(0.3, 0.3, 0.45, 0.7)), 0.08);
  EXPECT_GT(distanceBetween(frame, noon.region(0.45, 0.4, 0.6, 0.7)), 0.05);
  EXPECT_TRUE(greenDominant(grass));
}

// The loop the two cars drive, seen from above the cottage's side: a grey road on the green.
TEST(CountrysideLook, TheRoadLoopFromAbove) {
  Countryside noon(12);
  noon.look({-5, 28, 6}, {-5, 0, -27});
  noon.save("road");
  const Rgb road = noon.region(0.2, 0.2, 0.35, 0.28);      // the north straight
  const Rgb inside = noon.region(0.35, 0.42, 0.65, 0.52);  // the meadow inside the loop
  EXPECT_LT(std::abs(road[0] - road[1]) + std::abs(road[1] - road[2]), 0.08)
      << road[0] << " " << road[1] << " " << road[2];  // asphalt grey
  EXPECT_GT(inside[1], inside[0] + 0.05) << inside[0] << " " << inside[1] << " " << inside[2];
  EXPECT_GT(inside[1], inside[2] + 0.05);
  EXPECT_LT(luma(road), luma(inside) - 0.05);
}

}  // namespace
}  // namespace glowplug::test
