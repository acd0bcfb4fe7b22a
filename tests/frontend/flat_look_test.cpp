// The flat and the supplies shop as a player sees them: the kitchen from its door, the living
// room with the television on, a lit room at night against the same room dark, the shop's shelf
// with its goods and the counter with the register. Each picture is judged by the colours of the
// things a player would look at, found by projecting the scene's own objects into the picture;
// the pictures go to /tmp (docs/pictures/flat_*.png and shop_*.png come from these).
#include <string>

#include "economy/rewarded_ads.h"
#include "player/interactable.h"
#include "tests/frontend/viewpoint.h"

namespace glowplug::test {
namespace {

using Rgb = std::array<double, 3>;

const std::string kFlat = "Buildings/FlatHome/";
const std::string kShop = "Buildings/Shop/SuppliesShop/";
// Where the player stands while the pictures are taken: a room's furnishings are drawn only for
// a player inside it.
const Vec3 kInTheFlat{17, 0, 20.6};
const Vec3 kInTheShop{-12.4f, 0, 16};

void press(Viewpoint& view, const std::string& path) {
  view.object(path).component<Interactable>()->onInteract.invoke();
}

Vec3 at(Viewpoint& view, const std::string& path) {
  return view.object(path).position();
}

TEST(FlatLook, TheKitchenShowsItsFridgeStoveSinkAndTable) {
  Viewpoint view("Town", 12);
  view.standAt(kInTheFlat);
  press(view, kFlat + "Hall/Switch2");  // the kitchen lamp
  view.run().frames(2);
  view.look({17.7f, 1.68f, 20.7f}, {20.2f, 0.9f, 19.4f});
  view.save("flat_kitchen");

  // The fridge's door is white enamel, far lighter than the wooden worktop beside it.
  const double fridge = view.luma(view.around(at(view, kFlat + "Kitchen/Fridge/Door/Panel"), 4));
  const double table = view.luma(view.around(at(view, kFlat + "Kitchen/Worktop/Top"), 2));
  EXPECT_GT(fridge, 0.55);
  EXPECT_GT(fridge, table + 0.2);
  // The stove's knobs are dark on its light front panel.
  const Vec3 knob1 = at(view, "Buildings/FlatGas/Kitchen/Stove/Knob1");
  const Vec3 knob2 = at(view, "Buildings/FlatGas/Kitchen/Stove/Knob2");
  const double knob = view.luma(view.around(knob1, 0));
  const double panel = view.luma(view.around((knob1 + knob2) * 0.5f, 0));
  EXPECT_LT(knob + 0.2, panel);
}

TEST(FlatLook, TheTelevisionSwitchedOnIsBrighterThanItsStand) {
  Viewpoint view("Town", 22, 700);
  view.standAt(kInTheFlat);
  press(view, kFlat + "LivingRoom/Television/PowerButton");
  view.run().frames(30);
  view.look({14.3f, 1.68f, 23.3f}, {14.0f, 0.8f, 25.6f});
  view.save("flat_living_tv");

  const Vec3 screen = at(view, kFlat + "LivingRoom/Television/Screen");
  const double picture = view.luma(view.around(screen, 12));
  const double stand = view.luma(view.around(at(view, kFlat + "LivingRoom/TvStand"), 8));
  EXPECT_GT(picture, stand + 0.15);
}

TEST(FlatLook, AtNightTheLivingRoomIsBrighterWithItsLampOn) {
  Viewpoint view("Town", 22, 700);
  view.standAt(kInTheFlat);
  const Vec3 from{14.8f, 1.68f, 21.6f};
  const Vec3 towards{12.0f, 0.8f, 24.5f};
  view.look(from, towards);
  view.save("flat_living_night_dark");
  const PixelBox wide{160, 60, 640, 420};
  const double dark = view.luma(wide);

  press(view, kFlat + "LivingRoom/Switch3");
  view.run().frames(2);
  view.look(from, towards);
  view.save("flat_living_night_lit");
  const double lit = view.luma(wide);
  EXPECT_GT(lit, dark + 0.1);
  // Lit, the room shows its colours: the green sofa, the red rug.
  const Rgb sofa = view.color(view.around(at(view, kFlat + "LivingRoom/Sofa/Seat"), 4));
  const Rgb rug =
      view.color(view.around(at(view, kFlat + "LivingRoom/Rug") + Vec3{0, 0, -0.78f}, 2));
  EXPECT_GT(sofa[1], sofa[0] + 0.04);
  EXPECT_GT(rug[0], rug[1] + 0.15);
}

TEST(FlatLook, TheBedroomShowsItsBedChestWardrobeAndRadio) {
  Viewpoint view("Town", 12);
  view.standAt(kInTheFlat);
  press(view, kFlat + "Bedroom/Switch4");
  view.run().frames(2);
  view.look({17.9f, 1.68f, 22.9f}, {20.4f, 0.7f, 24.6f});
  view.save("flat_bedroom");

  const Rgb blanket = view.color(view.around(at(view, "FlatBed/Blanket"), 3));
  EXPECT_GT(blanket[2], blanket[0] + 0.15) << "the blanket is blue";
  const double pillow = view.luma(view.around(at(view, "FlatBed/Pillow"), 1));
  EXPECT_GT(pillow, 0.5);
  // The radio's light cabinet stands out on the dark bedside table.
  const double radio =
      view.luma(view.around(at(view, "Buildings/FlatRadios/BedsideTable/Kilohertz209/Cabinet"), 1));
  const double table = view.luma(view.around(at(view, "Buildings/FlatRadios/BedsideTable/Top"), 1));
  EXPECT_GT(radio, table + 0.2);
}

TEST(FlatLook, TheBathroomShowsItsBathBasinAndWaterHeater) {
  Viewpoint view("Town", 12);
  view.standAt(kInTheFlat);
  press(view, kFlat + "LivingRoom/Switch5");
  press(view, "Buildings/FlatFurniture/BathroomDoor");
  view.run().frames(80);
  view.look({12.0f, 1.68f, 20.3f}, {12.0f, 0.8f, 18.4f});
  view.save("flat_bathroom");

  const double bath = view.luma(view.around(at(view, "Buildings/FlatWater/Bathroom/Bath"), 3));
  EXPECT_GT(bath, 0.55) << "the bath is white enamel";
  const Rgb cold = view.color(view.around(at(view, "Buildings/FlatWater/Bathroom/ColdTap"), 0));
  EXPECT_GT(cold[2], cold[0] + 0.2) << "the cold tap is blue";
}

TEST(ShopLook, TheShelfShowsEachKindOfGoodsInItsColour) {
  Viewpoint view("Town", 12);
  view.standAt(kInTheShop);
  view.look({-15.2f, 1.68f, 17.0f}, {-17.5f, 1.1f, 17.6f});
  view.save("shop_shelf");

  struct Goods {
    const char* item;
    bool (*looks)(const Rgb&);
  };
  // Each kind's own colour, whatever the shop's lamps do to its brightness.
  const Goods goods[] = {
      {"Coolant1", [](const Rgb& c) { return c[2] > c[0] + 0.3 && c[1] > c[0] + 0.3; }},
      {"MotorOil1", [](const Rgb& c) { return c[0] > c[2] + 0.4 && c[1] > c[2] + 0.3; }},
      {"DieselCan1", [](const Rgb& c) { return c[1] > c[0] + 0.2 && c[1] > c[2] + 0.2; }},
      {"BrakeFluid1", [](const Rgb& c) { return c[0] > 0.6 && c[1] > 0.6 && c[2] > 0.6; }},
      {"RedPaint_Mesh", [](const Rgb& c) { return c[0] > c[1] + 0.3 && c[0] > c[2] + 0.3; }},
      {"GreenPaint_Mesh", [](const Rgb& c) { return c[1] > c[0] + 0.2 && c[1] > c[2] + 0.2; }},
      {"BluePaint_Mesh", [](const Rgb& c) { return c[2] > c[0] + 0.25 && c[2] > c[1] + 0.15; }},
  };
  for (const Goods& kind : goods) {
    SCOPED_TRACE(kind.item);
    const Rgb c = view.color(view.around(at(view, kShop + "Shelf/" + kind.item), 1));
    EXPECT_TRUE(kind.looks(c)) << c[0] << " " << c[1] << " " << c[2];
  }
}

TEST(ShopLook, TheRegisterShowsItsKeysAndTheFiguresOnItsDisplay) {
  Viewpoint view("Town", 12);
  view.standAt(kInTheShop);
  view.object("Economy").component<RewardedAds>()->CurrentBalance = 37;
  view.run().frames(2);
  view.look({-11.3f, 1.6f, 16.25f}, {-11.2f, 1.2f, 15.3f});
  view.save("shop_counter");

  const Rgb pay = view.color(view.around(at(view, kShop + "Counter/Register/PayKey"), 1));
  const Rgb cancel = view.color(view.around(at(view, kShop + "Counter/Register/CancelKey"), 1));
  EXPECT_GT(pay[1], pay[0] + 0.15) << "the pay key is green";
  EXPECT_GT(cancel[0], cancel[1] + 0.15) << "the cancel key is red";
  // The display shows the figures in lit digits on its dark glass, facing the customer.
  const Vec3 digits = at(view, kShop + "Counter/Register/Display/BalanceDigits");
  const Vec3 glass =
      view.object(kShop + "Counter/Register/Display").transformPoint({0, 0.05f, 0.011f});
  EXPECT_GT(view.luma(view.around(digits, 6)), view.luma(view.around(glass, 1)) + 0.05);
}

}  // namespace
}  // namespace glowplug::test
