// Every control of the town's taxi that is worked through the view ray can be reached by a player
// from where a player would be: the cabin's switches, knobs and levers, the cassette player's knobs
// and buttons and the road atlas on the dashboard from the driver's seat, the
// doors and the fuel flap from beside the car, the boot from behind it, the bonnet from in front
// and, with the bonnet up, the screw caps over the engine bay; the fitted roof lamp from beside
// the car. The player's own interaction ray
// (its length and layers, from the town's Interactor) must meet the control first, and the
// control must carry what the interaction buttons work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/hood_lid.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/turner.h"
#include "player/uninstall_control.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

// Eyes in the taxi's own frame (x right, y up, z forward; the ground is 0.12 m below y = 0).
constexpr Vec3 kSeated{-0.486f, 1.01f, -0.02f};
constexpr Vec3 kLeftFront{-1.25f, 1.58f, 0.45f}, kRightFront{1.25f, 1.58f, 0.45f};
constexpr Vec3 kLeftRear{-1.25f, 1.58f, -0.45f}, kRightRear{1.25f, 1.58f, -0.45f};
constexpr Vec3 kBehind{0, 1.58f, -2.95f}, kInFront{0, 1.58f, 2.45f};
constexpr Vec3 kFrontLeftCorner{-0.9f, 1.58f, 1.9f}, kByTheFlap{1.3f, 1.58f, -1.55f};

struct Reach {
  const char* target;  // under the taxi
  Vec3 eye;
  bool bonnetUp;  // the bonnet released and opened first
};

const std::vector<Reach> kReaches = {
    {"Cabin/WindowLeftUp", kSeated, false},
    {"Cabin/WindowLeftDown", kSeated, false},
    {"Cabin/WindowRightUp", kSeated, false},
    {"Cabin/WindowRightDown", kSeated, false},
    {"Cabin/DomeSwitch", kSeated, false},
    {"Cabin/Heater/FanKnob", kSeated, false},
    {"Cabin/Heater/Recirculation", kSeated, false},
    {"Cabin/RearHeatSwitch", kSeated, false},
    {"Cabin/BonnetRelease", kSeated, false},
    {"CassettePlayer/Fascia/VolKnob", kSeated, false},
    {"CassettePlayer/Fascia/GainKnob", kSeated, false},
    {"CassettePlayer/Fascia/Seek", kSeated, false},
    {"CassettePlayer/Fascia/Eject", kSeated, false},
    {"CassettePlayer/Fascia/Prev", kSeated, false},
    {"CassettePlayer/Fascia/Next", kSeated, false},
    {"Paintwork/CarBody/RoadAtlas", kSeated, false},
    {"Paintwork/DoorFL/Hinge/Panel", kSeated, false},
    {"Paintwork/DoorFL/Hinge/LockKnob", kSeated, false},
    {"Paintwork/DoorFL/Hinge/Panel", kLeftFront, false},
    {"Paintwork/DoorFL/Hinge/LockKnob", kLeftFront, false},
    {"Paintwork/DoorFR/Hinge/Panel", kRightFront, false},
    {"Paintwork/DoorFR/Hinge/LockKnob", kRightFront, false},
    {"Paintwork/DoorRL/Hinge/Panel", kLeftRear, false},
    {"Paintwork/DoorRL/Hinge/LockKnob", kLeftRear, false},
    {"Paintwork/DoorRL/Hinge/Crank", kLeftRear, false},
    {"Paintwork/DoorRR/Hinge/Panel", kRightRear, false},
    {"Paintwork/DoorRR/Hinge/LockKnob", kRightRear, false},
    {"Paintwork/DoorRR/Hinge/Crank", kRightRear, false},
    {"Paintwork/TrunkLid/Hinge/Panel", kBehind, false},
    {"Paintwork/TrunkLid/Hinge/Lock", kBehind, false},
    {"Paintwork/FuelHatch/Hinge/Flap", kByTheFlap, false},
    {"Paintwork/HoodLid/Hinge/Panel", kInFront, false},
    {"Paintwork/HoodLid/Hinge/Panel", kInFront, true},
    {"EngineBay/OilFiller/Cap", kInFront, true},
    {"EngineBay/CoolantFiller/Cap", kInFront, true},
    {"EngineBay/BrakeFluidFiller/Cap", kFrontLeftCorner, true},
};

class TaxiReach : public ::testing::TestWithParam<Reach> {};

TEST_P(TaxiReach, TheViewRayMeetsTheControlFirst) {
  const Reach& reach = GetParam();
  GameScene town("Town");
  SceneObject& taxi = town.object("Taxi");
  if (reach.bonnetUp) {
    auto* bonnet = town.object("Taxi/Paintwork/HoodLid/Hinge").component<HoodLid>();
    bonnet->LockOff();
    bonnet->OpenClose();
    town.frames(80);
    ASSERT_TRUE(bonnet->isOpen);
  }
  const auto* interactor = town.object("Player/Camera").component<Interactor>();
  SceneObject& target = town.object(std::string("Taxi/") + reach.target);
  const Vec3 eye = taxi.position() + taxi.rotation() * reach.eye;
  const Vec3 towards = target.position() - eye;

  RaycastHit hit;
  ASSERT_TRUE(raycast(town.scene(), eye, towards.normalized(), interactor->distance,
                      interactor->interactableLayer, hit))
      << reach.target << " is " << towards.length() << " m from the eye, out of reach";
  EXPECT_EQ(&hit.collider->object(), &target)
      << "the ray meets " << hit.collider->object().path() << " first";
  EXPECT_TRUE(target.component<Interactable>() || target.component<Turner>()) << reach.target;
}

INSTANTIATE_TEST_SUITE_P(Controls, TaxiReach, ::testing::ValuesIn(kReaches), [](const auto& param) {
  std::string name = param.param.target;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name + "_" + std::to_string(param.index);
});

// The taxi lamp, once fitted on the roof, is taken off again from beside the car, standing
// against its side as one does to reach over a roof.
TEST(TaxiReach, TheFittedRoofLampIsReachedFromBesideTheCar) {
  GameScene town("Town");
  SceneObject& taxi = town.object("Taxi");
  SceneObject& lamp = town.object("Taxi/TaxiLamp");
  EXPECT_FALSE(lamp.activeSelf()) << "the taxi starts without its lamp";
  lamp.setActive(true);
  const auto* interactor = town.object("Player/Camera").component<Interactor>();
  for (const Vec3 side : {Vec3{0.95f, 1.58f, -0.2f}, Vec3{-0.95f, 1.58f, -0.2f}}) {
    const Vec3 eye = taxi.position() + taxi.rotation() * side;
    const Vec3 towards = lamp.position() - eye;
    RaycastHit hit;
    ASSERT_TRUE(raycast(town.scene(), eye, towards.normalized(), interactor->distance,
                        interactor->interactableLayer, hit))
        << "the lamp is " << towards.length() << " m from the eye, out of reach";
    EXPECT_EQ(&hit.collider->object(), &lamp)
        << "the ray meets " << hit.collider->object().path() << " first";
  }
  EXPECT_NE(lamp.component<UninstallControl>(), nullptr);
}

// The tachometer, once fitted, is taken off the dashboard again from the driver's seat: the
// ray meets its face before the steering wheel or the dashboard's other controls.
TEST(TaxiReach, TheFittedTachometerIsReachedFromTheDriversSeat) {
  GameScene town("Town");
  SceneObject& taxi = town.object("Taxi");
  SceneObject& gauge = town.object("Taxi/Cabin/Dashboard/TachometerGauge");
  EXPECT_FALSE(gauge.activeSelf()) << "the taxi starts without its tachometer";
  gauge.setActive(true);
  const auto* interactor = town.object("Player/Camera").component<Interactor>();
  const Vec3 eye = taxi.position() + taxi.rotation() * kSeated;
  const Vec3 towards = gauge.position() - eye;
  RaycastHit hit;
  ASSERT_TRUE(raycast(town.scene(), eye, towards.normalized(), interactor->distance,
                      interactor->interactableLayer, hit))
      << "the gauge is " << towards.length() << " m from the eye, out of reach";
  EXPECT_EQ(&hit.collider->object(), &gauge)
      << "the ray meets " << hit.collider->object().path() << " first";
  EXPECT_NE(gauge.component<UninstallControl>(), nullptr);
}

}  // namespace
}  // namespace glowplug
