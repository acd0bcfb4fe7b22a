// The diesel cans from the supplies shop: the cap, and pouring into the taxi's tank behind the
// fuel flap.
#include <cmath>
#include <string>

#include "car/diesel_can.h"
#include "tests/car/fluid_cans_scene.h"

namespace glowplug::test {
namespace {

constexpr const char* kTankFiller = "FuelFlap/FuelTankFiller";

// What the can holds after `frames` frames at 50 frames a second with a RefillingSpeed of 0.5
// per second: each frame takes 0.02 × 0.5 of what is left.
float contentAfter(float content, int frames) {
  for (int i = 0; i < frames; ++i) content -= 0.02f * 0.5f * content;
  return content;
}

bool sameRotation(Quat a, Quat b) {
  return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1) < 1e-5f;
}

TEST_F(FluidCansTest, OpeningTurnsTheCapAndShowsTheSpoutAndClosingTurnsItBack) {
  load();
  SceneObject* held = can("DieselCan1");
  held->setActive(true);
  frames(1);
  auto* diesel = dieselOf(held);
  SceneObject* cap = find("Shop/Goods/DieselCan1/Cap");
  const Quat closed = cap->localRotation();
  mark = engine.time().frameCount;

  diesel->Open();
  EXPECT_TRUE(diesel->isOpen);
  EXPECT_TRUE(sameRotation(cap->localRotation(), closed * Quat::euler(diesel->VectorOfCap)));
  frames(2);
  diesel->Open();
  EXPECT_FALSE(diesel->isOpen);
  EXPECT_TRUE(sameRotation(cap->localRotation(), closed));

  EXPECT_EQ(joinedLog(),
            "DieselCan1:spout@0 DieselCan1:CanCap@0 DieselCan1:nospout@2 DieselCan1:CanCap@2");
}

TEST_F(FluidCansTest, ADieselCanGivesAboutTwoFifthsInTheFirstSecondAndStopsWhenTakenAway) {
  load();
  auto* diesel = takeOpened("DieselCan0");
  setLevel("FuelTankCapacity", 20);
  holdAt(kTankFiller);
  frames(50);
  EXPECT_TRUE(diesel->isInZone);
  const float afterOneSecond = diesel->Capacity;
  frames(50);
  holdAway();
  frames(5);

  EXPECT_EQ(joinedLog(), "DieselCan0:pour@1 DieselCan0:stop@101");
  EXPECT_NEAR(afterOneSecond, contentAfter(10, 50), 1e-4);
  EXPECT_NEAR(1 - afterOneSecond / 10, 0.39f, 0.01f);
  EXPECT_NEAR(1 - diesel->Capacity / 10, 0.63f, 0.01f);
  EXPECT_NEAR(level("FuelTankCapacity") + diesel->Capacity, 30, 1e-4);
  EXPECT_FALSE(diesel->isInZone);
}

// The spout carries the can's pouring volume: a closed can held in the tank filler pours nothing,
// opened there it pours, and closed again there it stops.
TEST_F(FluidCansTest, AClosedDieselCanNeverReachesTheTank) {
  load();
  SceneObject* held = take("DieselCan0");
  DieselCan* diesel = dieselOf(held);
  setLevel("FuelTankCapacity", 20);
  holdAt(kTankFiller);
  frames(10);
  EXPECT_FALSE(diesel->isInZone);
  EXPECT_FLOAT_EQ(level("FuelTankCapacity"), 20);

  diesel->Open();
  frames(10);
  EXPECT_TRUE(diesel->isInZone);
  diesel->Open();
  frames(10);
  EXPECT_FALSE(diesel->isInZone);
  EXPECT_EQ(joinedLog(),
            "DieselCan0:spout@10 DieselCan0:CanCap@10 DieselCan0:pour@11 DieselCan0:nospout@20 "
            "DieselCan0:stop@20 DieselCan0:CanCap@20");
  EXPECT_GT(level("FuelTankCapacity"), 20);
}

struct TankCase {
  const char* name;
  float tank;
  float content;
  const char* log;
};

class DieselAtTheLimits : public FluidCansTest, public ::testing::WithParamInterface<TankCase> {};

TEST_P(DieselAtTheLimits, PoursOnlyBelowTheTankLimitAndAboveAHundredthInTheCan) {
  const TankCase& c = GetParam();
  load();
  auto* diesel = takeOpened("DieselCan2");
  diesel->Capacity = c.content;
  setLevel("FuelTankCapacity", c.tank);
  holdAt(kTankFiller);
  frames(5);

  EXPECT_EQ(joinedLog(), c.log);
  EXPECT_NEAR(level("FuelTankCapacity") + diesel->Capacity, c.tank + c.content, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DieselAtTheLimits,
    ::testing::Values(TankCase{"FullTank", 65, 10, ""},
                      // One frame of 0.1 l takes the tank past 65, and the can stops.
                      TankCase{"AlmostFull", 64.95f, 10, "DieselCan2:pour@1 DieselCan2:stop@2"},
                      TankCase{"EmptyCan", 20, 0.01f, ""},
                      TankCase{"AlmostEmptyCan", 20, 0.02f, "DieselCan2:pour@1"}),
    [](const auto& param) { return std::string(param.param.name); });

// Shutting the fuel flap switches the tank filler off under the can, with no leaving hook.
TEST_F(FluidCansTest, ATankFillerSwitchedOffUnderThePouringCanStopsIt) {
  load();
  auto* diesel = takeOpened("DieselCan0");
  setLevel("FuelTankCapacity", 20);
  holdAt(kTankFiller);
  frames(10);
  find(std::string("Taxi/") + kTankFiller)->setActive(false);
  frames(10);

  EXPECT_EQ(joinedLog(), "DieselCan0:pour@1 DieselCan0:stop@11");
  EXPECT_FALSE(diesel->isInZone);
  EXPECT_NEAR(diesel->Capacity, contentAfter(10, 10), 1e-4);
}

TEST_F(FluidCansTest, ANegativeRefillingSpeedIsReportedAndDrawsNoFuelFromTheTank) {
  load(R"("Goods/DieselCan0/Spout#DieselCan.RefillingSpeed": -1)");
  auto* diesel = takeOpened("DieselCan0");
  setLevel("FuelTankCapacity", 20);
  holdAt(kTankFiller);
  frames(10);

  EXPECT_TRUE(logged("Hand/DieselCan0/Spout#DieselCan: RefillingSpeed is -1"));
  EXPECT_FLOAT_EQ(level("FuelTankCapacity"), 20);
  EXPECT_FLOAT_EQ(diesel->Capacity, 10);
}

TEST_F(FluidCansTest, ADieselCanWithoutItsCarIsReportedAndPoursNothing) {
  load("", false);
  auto* diesel = takeOpened("DieselCan1");
  holdAt(kTankFiller);
  frames(10);

  EXPECT_TRUE(logged("Shop/Goods/DieselCan1/Spout#DieselCan: marcedesPowertrain is not set"));
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(diesel->Capacity, 10);
}

}  // namespace
}  // namespace glowplug::test
