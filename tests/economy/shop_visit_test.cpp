// A visit to the supplies shop through the player's own controls: the interaction ray finds a
// shelf item, the take button puts it in the basket, the register's pay key charges the balance,
// and the bought can that appears on the counter can be taken into the hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math.h"
#include "engine/ui_button.h"
#include "player/interactor.h"
#include "player/mouse.h"
#include "tests/economy/shop_scene.h"
#include "tests/support/fields.h"

namespace glowplug {
namespace {

using test::ShopScene;

constexpr float kEyeHeight = 0.7f;  // the camera above the player's centre, as the piece has it

struct Visitor {
  ShopScene& shop;

  // Stands the player `distance` metres from the target (on the side of `from`, a horizontal
  // direction) and turns the view onto it; the ray sees it from the next frame on.
  void lookAt(const std::string& shopPath, Vec3 from, float distance = 0.8f) {
    const Vec3 target = shop.find("Shop/" + shopPath)->position();
    SceneObject* player = shop.find("Player");
    const Vec3 eye = target + from * distance;
    player->setPosition({eye.x, 1.0f, eye.z});
    const Vec3 toTarget = target - Vec3{eye.x, 1.0f + kEyeHeight, eye.z};
    const float yaw = std::atan2(toTarget.x, toTarget.z) * mathf::kRad2Deg;
    const float level = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
    const float pitch = -std::atan2(toTarget.y, level) * mathf::kRad2Deg;
    player->setLocalEulerAngles({0, yaw, 0});
    test::writeField(*shop.find("Player/Camera")->component<Mouse>(), "xRoataion", pitch);
    shop.frames(2);
  }
  void press(const std::string& button) {
    shop.find("Player/HUD/" + button)->component<Button>()->Click();
  }
  Interactor& ray() { return *shop.find("Player/Camera")->component<Interactor>(); }
};

const Vec3 kFromRoom{1, 0, 0};      // the shelf is looked at from the middle of the room
const Vec3 kFromCustomer{0, 0, 1};  // the register is worked from the customer's side

TEST(ShopVisit, TakingACanPayingAtTheRegisterAndTakingTheBoughtCan) {
  ShopScene shop(20);
  Visitor visitor{shop};
  shop.frames(1);

  // Looking at the second oil can still takes the first: cans leave the shelf in order.
  visitor.lookAt("Shelf/MotorOil1", kFromRoom);
  ASSERT_TRUE(visitor.ray().taker);
  shop.log.clear();
  visitor.press("Take/TakeButton");
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "off:Shelf/MotorOil0@3 beep@3 Total=2@4");

  visitor.lookAt("Counter/Register/PayKey", kFromCustomer);
  ASSERT_TRUE(visitor.ray().OnIn);
  shop.log.clear();
  visitor.press("Interact");
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "on:Goods/MotorOilCan0@6 beep@6 Total=0@7 Balance=18@7");

  // The bought can drops the centimetre onto the counter and stays there.
  shop.frames(50);
  SceneObject* can = shop.find("Shop/Goods/MotorOilCan0");
  EXPECT_NEAR(can->position().y, 1.125f, 0.01f);

  visitor.lookAt("Goods/MotorOilCan0", kFromCustomer);
  ASSERT_TRUE(visitor.ray().taker);
  visitor.press("Take/TakeButton");
  EXPECT_EQ(can->parent(), shop.find("Player/Camera/Hand"));
}

TEST(ShopVisit, TheCancelKeyPutsTheBasketBackOnTheShelf) {
  ShopScene shop(0);
  Visitor visitor{shop};
  shop.frames(1);
  visitor.lookAt("Shelf/Barrel_Mesh", kFromRoom, 0.9f);
  visitor.press("Take/TakeButton");
  visitor.lookAt("Counter/Register/PayKey", kFromCustomer);
  visitor.press("Interact");  // 0 does not cover 10
  visitor.lookAt("Counter/Register/CancelKey", kFromCustomer);
  shop.log.clear();
  visitor.press("Interact");
  shop.frames(1);
  EXPECT_EQ(shop.joinedLog(), "on:Shelf/Barrel_Mesh@7 beep@7 Total=0@8");
  EXPECT_FALSE(shop.shown("Goods/Barrel"));
}

}  // namespace
}  // namespace glowplug
