// The town as a player sees it from a few fixed places: the street from the taxi rank at noon
// and at night, the blocks of flats with their evening windows, the shops with their signs, the
// telephone box, and the player's own first view. Each picture is judged by the colours of the
// places a player would look at, found by projecting the scene's own objects into the picture;
// the pictures go to /tmp for a developer to look at (docs/pictures/town_*.png come from these).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/scene_object.h"
#include "frontend/scene_math.h"
#include "frontend/scene_renderer.h"
#include "tests/frontend/viewpoint.h"

namespace glowplug::test {
namespace {

using Box = PixelBox;
constexpr int kWidth = Viewpoint::kWidth, kHeight = Viewpoint::kHeight;

// The town at a given hour of the device clock. The day cycle ramps the light over about ten
// seconds: the view lets it settle first.
class Town : public Viewpoint {
 public:
  explicit Town(int hour) : Viewpoint("Town", hour, 700) {}

  // The box that a face text's letters take in the picture: its block of lines, measured
  // along the face from the object's own frame.
  Box letters(const SceneObject& text, float halfWidth, float halfHeight) const {
    const Vec3 right = text.rotation() * Vec3::right() * halfWidth;
    const Vec3 up = Vec3::up() * halfHeight;
    const Vec3 centre = text.position();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3 corner :
         {centre - right - up, centre - right + up, centre + right - up, centre + right + up}) {
      const Vec2 p = project(corner);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(x0), static_cast<int>(y0), std::max(1, static_cast<int>(x1 - x0)),
            std::max(1, static_cast<int>(y1 - y0))};
  }
  void save(const std::string& name) const { Viewpoint::save("town_" + name); }
};

// The street from the east pavement by the taxi rank, looking north up the main street.
const Vec3 kStreetFrom{1.2f, 1.7f, 8}, kStreetAt{-4, 1.0f, 60};

TEST(TownLook, AtNoonTheLaneMarkingsAreLighterThanTheAsphalt) {
  Town town(12);
  town.look(kStreetFrom, kStreetAt);
  town.save("street_noon");
  // A dash of the centre line and the asphalt of the lane beside it.
  const double dash = town.luma(town.around({-4, 0.05f, 21.5f}, 1));
  const double asphalt = town.luma(town.around({-5.8f, 0.04f, 21.5f}, 1));
  EXPECT_GT(dash, asphalt + 0.2) << "dash " << dash << ", asphalt " << asphalt;
  // The pavement's kerb stands out from the road too, and the sky is a day sky.
  EXPECT_GT(town.luma(town.around({-0.9f, 0.15f, 20}, 1)), asphalt + 0.05);
  EXPECT_GT(town.luma({kWidth * 2 / 5, kHeight - 40, kWidth / 5, 40}), 0.5);
}

TEST(TownLook, AtNightTheLampsLightPoolsOnTheRoad) {
  Town town(22);
  town.look(kStreetFrom, kStreetAt);
  town.save("street_night");
  // Under the lantern at z = 20 and halfway along the road to the next ones.
  const double pool = town.luma(town.around({-7, 0.04f, 20}, 2));
  const double between = town.luma(town.around({-3, 0.04f, 40}, 2));
  EXPECT_GT(pool, between + 0.08) << "pool " << pool << ", between " << between;
  EXPECT_LT(town.luma({kWidth * 2 / 5, kHeight - 40, kWidth / 5, 40}), 0.1);  // a night sky
  // The lantern's globe glows.
  EXPECT_GT(town.brightest(town.around({-7.5f, 5, 20}, 2)), 0.8);
}

// The first block of flats west of the main street, seen from the road north of the junction:
// at night its lamplit windows shine against the dark wall between them.
TEST(TownLook, AtNightALitWindowIsBrighterThanTheWallBesideIt) {
  Town town(22);
  const Vec3 from{-4, 1.7f, 70}, at{-20, 6, 95};
  town.look(from, at);
  town.save("blocks_night");
  // The lit window of the block's street face nearest the middle of the picture.
  const SceneObject& block = town.object("Townscape/Blocks/WestBlock1");
  const SceneObject* best = nullptr;
  float bestOff = 1e9f;
  for (const SceneObject* o : town.scene().objects()) {
    if (!o->isChildOf(&block) || o->shape.material != "WindowGlass") continue;
    if (std::abs(o->position().x + 19.97f) > 0.05f) continue;  // on the other faces
    const Vec2 p = town.project(o->position());
    const float off = std::abs(p.x - kWidth / 2.0f) + std::abs(p.y - kHeight / 2.0f);
    if (off < bestOff) bestOff = off, best = o;
  }
  ASSERT_NE(best, nullptr);
  const Vec3 window = best->position();
  const double lit = town.luma(town.around(window, 3));
  // The wall half a storey above the window, between it and the one over it.
  const double wall = town.luma(town.around(window + Vec3{0, 1.5f, 0}, 2));
  EXPECT_GT(lit, wall + 0.35) << best->path() << ": window " << lit << ", wall " << wall;
  EXPECT_GT(lit, 0.6);
}

struct SignCase {
  const char* name;
  const char* text;  // the sign's FaceText object
  Vec3 from, at;
  float halfWidth, halfHeight;  // of the letters' block, metres
};

// The shop signs, at noon and at night: their letters stand out from their boards, and only
// because of the letters (without them the board is plain).
class TownSigns : public ::testing::TestWithParam<std::tuple<SignCase, int>> {};

TEST_P(TownSigns, TheLettersContrastWithTheSign) {
  const auto& [c, hour] = GetParam();
  Town town(hour);
  town.look(c.from, c.at);
  town.save(std::string(c.name) + (hour == 12 ? "_noon" : "_night"));
  SceneObject& text = town.object(c.text);
  const Box letters = town.letters(text, c.halfWidth, c.halfHeight);
  ASSERT_GT(letters.width * letters.height, 60) << "the sign is too small to read";
  const double withLetters = town.spread(letters);
  text.component<FaceText>()->setEnabled(false);
  town.look(c.from, c.at);
  const double plain = town.spread(letters);
  EXPECT_GT(withLetters, 0.25) << c.name;
  EXPECT_LT(plain, 0.12) << c.name;
}

const SignCase kSigns[] = {
    {"shops", "Buildings/Shop/Front/Sign", {-2.5f, 1.7f, 17}, {-10, 3.8f, 18}, 1.4f, 0.15f},
    {"bank", "Townscape/Shops/Bank/Sign", {-3, 1.7f, 44}, {-12, 3.8f, 49.25f}, 0.7f, 0.2f},
    {"telephone",
     "Townscape/Furniture/TelephoneBox/Sign",
     {1.6f, 1.7f, -0.2f},
     {-0.5f, 1.8f, 0.9f},
     0.45f,
     0.07f},
};

INSTANTIATE_TEST_SUITE_P(Town, TownSigns,
                         ::testing::Combine(::testing::ValuesIn(kSigns), ::testing::Values(12, 22)),
                         [](const auto& sign) {
                           return std::string(std::get<0>(sign.param).name) +
                                  (std::get<1>(sign.param) == 12 ? "AtNoon" : "AtNight");
                         });

// The station clock seen from the pavement in front of it: both hands show, dark on the white
// dial, wherever the clock has turned them.
TEST(TownLook, TheStationClockShowsBothHandsOnItsDial) {
  Town town(12);
  const Vec3 centre = town.object("Street/StationClock").position();
  town.look(centre + Vec3{0.6f, -1.6f, -3.5f}, centre);
  town.save("clock");
  const double dial = town.luma(town.around(centre + Vec3{0, -0.3f, 0}, 1));
  for (const char* hand : {"Street/StationClock/Hour/Hand", "Street/StationClock/Minute/Hand"}) {
    const Vec3 middle = town.object(hand).position();
    const double ink = town.luma(town.around(middle, 1));
    EXPECT_LT(ink, dial - 0.3) << hand << ": hand " << ink << ", dial " << dial;
  }
}

// The player's first view, as the README shows it: the taxi and the street ahead. At night the
// lamps and the windows carry it: the picture is not black, and bright lights show in it.
TEST(TownLook, ThePlayersFirstViewShowsTheStreetByDayAndByNight) {
  for (int hour : {12, 22}) {
    SCOPED_TRACE(hour);
    Town town(hour);
    town.lookAsThePlayer();
    town.save(hour == 12 ? "noon" : "night");
    const Vec2 taxi = town.project(town.object("Taxi").position());
    EXPECT_TRUE(taxi.x > kWidth * 0.2f && taxi.x < kWidth * 0.8f) << "the taxi is not ahead";
    const double ground = town.luma({0, 0, kWidth, kHeight / 2});
    if (hour == 12) {
      EXPECT_GT(ground, 0.3);
    } else {
      EXPECT_GT(ground, 0.05);
      EXPECT_GT(town.brightest({0, kHeight / 3, kWidth, kHeight / 2}), 0.8);
    }
  }
}

}  // namespace
}  // namespace glowplug::test
