// The countryside's weather as a player sees it at noon: looking from the yard over the meadow
// to the woods and the church, snow brings a fog that greys the distance and flakes falling
// close by; clear air leaves the woods dark green. The pictures go to /tmp.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/scene_object.h"
#include "tests/frontend/viewpoint.h"
#include "world/day_night_cycle.h"
#include "world/snow.h"

namespace glowplug::test {
namespace {

using Rgb = std::array<double, 3>;

// Noon in the countryside in the weather asked for, the light settled for half a minute, then
// four seconds of frames drawn from the yard so that the snowfall fills the air round the camera.
class Weather : public Viewpoint {
 public:
  explicit Weather(bool snowing) : Viewpoint("Countryside", 12, 1) {
    auto& clock = *object("Sky/Sun").component<DayNightCycle>();
    clock.TimeCycle = 0.5f;
    clock.dayInSeconds = 1e9f;
    Snow& weather = *object("Weather").component<Snow>();
    if (weather.isSnow != snowing) weather.ChangeWeatherCondition();
    frames(60 * 30);
    for (int i = 0; i < 240; ++i) {
      frames(1);
      look(kFrom, kTowards);
    }
  }

  // From the yard north-west over the meadow to the woods round the church.
  static constexpr Vec3 kFrom{2, 1.7, 0};
  static constexpr Vec3 kTowards{-20, 4, 40};
};

double distanceBetween(const Rgb& a, const Rgb& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// How many of a region's pixels stand out brighter than most of it: flakes against the sky.
long specks(const Viewpoint& v, PixelBox box) {
  auto l = v.lumas(box);
  std::vector<double> sorted = l;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  return std::count_if(l.begin(), l.end(), [median](double x) { return x > median + 0.08; });
}

TEST(WeatherLook, SnowGreysTheDistanceAndFallsCloseByWhereClearAirLeavesTheWoodsGreen) {
  Weather clear(false);
  clear.save("countryside_weather_clear");
  Weather snow(true);
  snow.save("countryside_weather_snow");

  const Rgb fog = {0.7, 0.75, 0.8};  // the location's fog colour
  // The meadow a hundred metres off, just below the horizon right of the path.
  const Rgb farClear = clear.region(0.55, 0.40, 0.9, 0.44);
  const Rgb farSnow = snow.region(0.55, 0.40, 0.9, 0.44);
  EXPECT_LT(distanceBetween(farSnow, fog), distanceBetween(farClear, fog) - 0.15)
      << "the far meadow in snow " << farSnow[0] << " " << farSnow[1] << " " << farSnow[2]
      << ", in clear air " << farClear[0] << " " << farClear[1] << " " << farClear[2];
  EXPECT_GT(farClear[1], farClear[0] + 0.1) << "clear air shows the far meadow green";
  EXPECT_GT(farClear[1], farClear[2] + 0.1);

  // The sky high above the woods: an even grey in snow but for the flakes, plain blue in clear.
  const PixelBox sky{Viewpoint::kWidth / 5, Viewpoint::kHeight * 7 / 10, Viewpoint::kWidth * 3 / 5,
                     Viewpoint::kHeight * 3 / 10};
  EXPECT_GE(specks(snow, sky), 20) << "no flakes in sight";
  EXPECT_LE(specks(clear, sky), 2) << "specks in a clear sky";
}

}  // namespace
}  // namespace glowplug::test
