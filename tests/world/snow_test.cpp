// The weather of pieces/weather.json: the start's even chance (a draw of exactly one half is
// snow), the snowfall and the fog following it, and the flips that sleeping makes.
#include <gtest/gtest.h>

#include <string>

#include "tests/world/ambience_scene.h"
#include "world/snow.h"

namespace glowplug::test {
namespace {

const char* const kWeather = R"({"piece": "pieces/weather.json", "name": "Weather"})";

// "snow" or "clear", with "?" where the snowfall, the fog and the flag disagree.
std::string weather(const Ambience& a) {
  const bool flag = a.component<Snow>("Weather").isSnow;
  const bool falling = a.at("Weather/Snow").activeInHierarchy();
  const bool fog = a.scene->renderSettings.fog;
  if (flag && falling && fog) return "snow";
  if (!flag && !falling && !fog) return "clear";
  return std::string("?flag=") + (flag ? "1" : "0") + ",falling=" + (falling ? "1" : "0") +
         ",fog=" + (fog ? "1" : "0");
}

struct StartCase {
  double draw;
  const char* expected;
};

TEST(SnowStart, AnEvenChanceWithExactlyOneHalfMeaningSnow) {
  for (const StartCase& c : {StartCase{0.0, "clear"}, StartCase{0.4999, "clear"},
                             StartCase{0.5, "snow"}, StartCase{1.0, "snow"}}) {
    // The scene starts with fog on, as the countryside's data does: clear air turns it off.
    Ambience a(kWeather, {c.draw}, R"({"fog": true, "fogDensity": 0.02})");
    EXPECT_EQ(weather(a), c.expected) << "draw " << c.draw;
    EXPECT_FLOAT_EQ(a.scene->renderSettings.fogDensity, 0.02f) << "only the fog's switch is ours";
  }
}

// Each sleep flips the weather; two sleeps in a row bring it back.
TEST(SnowFlips, EachChangeFlipsSnowfallAndFogTogether) {
  for (double draw : {0.2, 0.8}) {
    Ambience a(kWeather, {draw});
    Snow& snow = a.component<Snow>("Weather");
    std::string log = weather(a);
    for (int sleep = 0; sleep < 3; ++sleep) {
      snow.ChangeWeatherCondition();
      a.frames(1);
      log += " " + weather(a);
    }
    EXPECT_EQ(log, draw < 0.5 ? "clear snow clear snow" : "snow clear snow clear") << draw;
  }
}

}  // namespace
}  // namespace glowplug::test
