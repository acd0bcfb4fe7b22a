// Cans of motor oil, coolant and brake fluid from the supplies shop, held at the taxi's filler
// necks: what each pours, when its pouring sound runs, and what stops it.
#include <cmath>
#include <string>
#include <vector>

#include "car/car_fluid_cans.h"
#include "car/diesel_can.h"
#include "tests/car/fluid_cans_scene.h"

namespace glowplug::test {
namespace {

// What a can holds after `frames` frames of pouring at 50 frames a second with a FillingSpeed of
// 2 s: each frame takes 0.02 / 2 of what is left.
float contentAfter(float content, int frames) {
  for (int i = 0; i < frames; ++i) content -= 0.02f / 2.0f * content;
  return content;
}

struct FluidCase {
  const char* can;
  const char* filler;      // the volume under the taxi
  const char* volumeName;  // what the can stores in CurrentName
  const char* level;       // the car's level it raises
  std::size_t entry;       // its entry of CapacityOfCans
  float content;           // what the shop's can holds
};

const char* const kLevels[] = {"OilCapacity", "CoolantCapacity", "BrakeFluidCapacity",
                               "FuelTankCapacity"};

class CanAtItsOwnFiller : public FluidCansTest, public ::testing::WithParamInterface<FluidCase> {};

TEST_P(CanAtItsOwnFiller, PoursAShareOfWhatIsLeftEveryFrameAndStopsTheSoundWhenTakenAway) {
  const FluidCase& c = GetParam();
  load();
  auto* pourer = take(c.can)->component<CarFluidCans>();
  setLevel(c.level, 0.5f);
  std::vector<float> before;
  for (const char* l : kLevels) before.push_back(level(l));

  holdAt(c.filler);
  frames(50);
  EXPECT_EQ(pourer->CurrentName, c.volumeName);
  EXPECT_TRUE(pourer->enabled());
  holdAway();
  frames(10);

  const std::string can = c.can;
  EXPECT_EQ(joinedLog(), can + ":pour@1 " + can + ":stop@51");
  const float left = pourer->CapacityOfCans[c.entry];
  EXPECT_NEAR(left, contentAfter(c.content, 50), 1e-5);
  // What left the can is in the car, and nothing else moved.
  for (std::size_t i = 0; i < std::size(kLevels); ++i) {
    const float expected = kLevels[i] == std::string(c.level) ? 0.5f + c.content - left : before[i];
    EXPECT_NEAR(level(kLevels[i]), expected, 1e-5) << kLevels[i];
  }
  EXPECT_FALSE(pourer->enabled());
  EXPECT_EQ(pourer->CurrentName, "");
}

INSTANTIATE_TEST_SUITE_P(
    Fluids, CanAtItsOwnFiller,
    ::testing::Values(FluidCase{"MotorOilCan0", "EngineBay/OilFiller/OilFillerNeck",
                                "OilFillerNeck", "OilCapacity", CarFluidCans::kOilEntry, 1.5f},
                      FluidCase{"CoolantCan1", "EngineBay/CoolantFiller/CoolantFillerNeck",
                                "CoolantFillerNeck", "CoolantCapacity", CarFluidCans::kCoolantEntry,
                                0.6f},
                      FluidCase{"BrakeFluidCan2", "EngineBay/BrakeFluidFiller/BrakeFluidFillerNeck",
                                "BrakeFluidFillerNeck", "BrakeFluidCapacity",
                                CarFluidCans::kBrakeFluidEntry, 0.5f}),
    [](const auto& param) { return std::string(param.param.can); });

constexpr const char* kOilNeck = "EngineBay/OilFiller/OilFillerNeck";

TEST_F(FluidCansTest, AnOilCanAtTheCoolantFillerWakesUpButPoursNothing) {
  load();
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  setLevel("CoolantCapacity", 0.5f);
  holdAt("EngineBay/CoolantFiller/CoolantFillerNeck");
  frames(20);

  EXPECT_TRUE(pourer->enabled());
  EXPECT_EQ(pourer->CurrentName, "CoolantFillerNeck");
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[0], 1.5f);
  EXPECT_FLOAT_EQ(level("CoolantCapacity"), 0.5f);
  EXPECT_FLOAT_EQ(level("OilCapacity"), 4);
}

// A fresh taxi's fillers are behind their caps and the fuel flap: a can held there pours
// nothing until the cap is off, and pours again as soon as it is.
TEST_F(FluidCansTest, ACanPoursOnlyOnceItsFillersCapIsOff) {
  load("", true, false);
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  holdAt(kOilNeck);
  frames(20);
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(level("OilCapacity"), 4);
  EXPECT_EQ(pourer->CurrentName, "");

  unscrew("OilFiller");
  frames(5);
  EXPECT_EQ(joinedLog(), "MotorOilCan0:pour@21");
  EXPECT_GT(level("OilCapacity"), 4);
}

TEST_F(FluidCansTest, TheFuelFlapShutKeepsTheDieselCanOutOfTheTank) {
  load("", true, false);
  takeOpened("DieselCan0");
  const float before = level("FuelTankCapacity");
  holdAt("FuelFlap/FuelTankFiller");
  frames(20);
  EXPECT_FLOAT_EQ(level("FuelTankCapacity"), before);

  find("Taxi/Paintwork/FuelHatch/Hinge")->component<FuelHatch>()->OpenClose();
  frames(5);
  EXPECT_GT(level("FuelTankCapacity"), before);
}

struct EmptyMarkCase {
  float content;
  const char* log;
};

class CanAtTheEmptyMark : public FluidCansTest,
                          public ::testing::WithParamInterface<EmptyMarkCase> {};

TEST_P(CanAtTheEmptyMark, PoursOnlyAboveAHundredth) {
  load();
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  pourer->CapacityOfCans = {GetParam().content, 0, 0};
  holdAt(kOilNeck);
  frames(1);
  holdAway();
  frames(1);

  EXPECT_EQ(joinedLog(), GetParam().log);
  const float poured = level("OilCapacity") - 4;
  EXPECT_NEAR(poured, GetParam().content - pourer->CapacityOfCans[0], 1e-6);
  EXPECT_EQ(poured > 0, std::string(GetParam().log) != "");
}

INSTANTIATE_TEST_SUITE_P(Contents, CanAtTheEmptyMark,
                         ::testing::Values(EmptyMarkCase{0.01f, ""},
                                           EmptyMarkCase{
                                               0.02f, "MotorOilCan0:pour@1 MotorOilCan0:stop@2"}));

TEST_F(FluidCansTest, ACarAtItsLimitTakesNothingAndTheSoundStaysOff) {
  load();
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  setLevel("OilCapacity", 5);
  holdAt(kOilNeck);
  frames(20);

  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(level("OilCapacity"), 5);
  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[0], 1.5f);
}

// The limit is tested before a frame's pour, so the last pour may pass it by one frame's amount.
TEST_F(FluidCansTest, TheLastPourMayPassTheLimitByOneFramesAmount) {
  load();
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  setLevel("OilCapacity", 4.995f);
  holdAt(kOilNeck);
  frames(10);

  EXPECT_EQ(joinedLog(), "MotorOilCan0:pour@1 MotorOilCan0:stop@2");
  EXPECT_NEAR(level("OilCapacity"), 4.995f + 0.015f, 1e-5);
  EXPECT_NEAR(pourer->CapacityOfCans[0], 1.485f, 1e-5);
}

// Screwing the filler's cap back on switches its volume off under the can, which ends the
// overlap without a leaving hook; the can must still stop, or it would pour and gurgle on
// wherever it is carried.
TEST_F(FluidCansTest, AFillerSwitchedOffUnderThePouringCanStopsItAndOnAgainRestartsIt) {
  load();
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  SceneObject* neck = find(std::string("Taxi/") + kOilNeck);
  holdAt(kOilNeck);
  frames(10);
  neck->setActive(false);
  frames(10);
  const float leftWhileClosed = pourer->CapacityOfCans[0];
  holdAway();
  frames(5);
  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[0], leftWhileClosed);
  EXPECT_FALSE(pourer->enabled());
  EXPECT_EQ(pourer->CurrentName, "");

  holdAt(kOilNeck);
  neck->setActive(true);
  frames(3);
  EXPECT_EQ(joinedLog(), "MotorOilCan0:pour@1 MotorOilCan0:stop@11 MotorOilCan0:pour@1");
  EXPECT_NEAR(leftWhileClosed, contentAfter(1.5f, 10), 1e-5);
  EXPECT_NEAR(pourer->CapacityOfCans[0], contentAfter(1.5f, 13), 1e-5);
}

// ---- Bad scene data: one message, and a can that pours nothing instead of corrupting levels --

// Nothing flows, so nothing gurgles either.
class CanThatCannotFlow : public FluidCansTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(CanThatCannotFlow, IsReportedAndPoursNothingSilently) {
  const std::string speed = GetParam();
  load(R"("Goods/MotorOilCan0#CarFluidCans.FillingSpeed": )" + speed);
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  holdAt(kOilNeck);
  frames(10);

  EXPECT_TRUE(logged("Shop/Goods/MotorOilCan0#CarFluidCans: FillingSpeed is " + speed));
  EXPECT_TRUE(pourer->enabled());  // it is at its filler
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(level("OilCapacity"), 4);
  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[0], 1.5f);
}

INSTANTIATE_TEST_SUITE_P(FillingSpeeds, CanThatCannotFlow, ::testing::Values("0", "-2"));

TEST_F(FluidCansTest, ACanWithoutAnEntryForItsFluidIsReportedAndPoursNothing) {
  load(R"("Goods/BrakeFluidCan0#CarFluidCans.CapacityOfCans": [1, 1],
          "Goods/BrakeFluidCan0#CarFluidCans.CapacityOfBrakeFluid": [])");
  take("BrakeFluidCan0");
  setLevel("BrakeFluidCapacity", 0.5f);
  holdAt("EngineBay/BrakeFluidFiller/BrakeFluidFillerNeck");
  frames(10);

  EXPECT_TRUE(logged("Shop/Goods/BrakeFluidCan0#CarFluidCans: CapacityOfCans has no entry 2"));
  EXPECT_TRUE(logged("Shop/Goods/BrakeFluidCan0#CarFluidCans: CapacityOfBrakeFluid is empty"));
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(level("BrakeFluidCapacity"), 0.5f);
}

TEST_F(FluidCansTest, ACanWithoutItsCarIsReportedAndPoursNothing) {
  load("", false);
  auto* pourer = take("CoolantCan0")->component<CarFluidCans>();
  setLevel("CoolantCapacity", 0.5f);
  holdAt("EngineBay/CoolantFiller/CoolantFillerNeck");
  frames(10);

  EXPECT_TRUE(logged("Shop/Goods/CoolantCan0#CarFluidCans: marcedesPowertrain is not set"));
  EXPECT_EQ(joinedLog(), "");
  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[1], 0.6f);
}

// A long frame (the loop caps one at a third of a second) against a short time constant would
// move more than the can holds; the can gives all it has and not more.
TEST_F(FluidCansTest, ALongFrameEmptiesTheCanButNeverBelowNothing) {
  load(R"("Goods/MotorOilCan0#CarFluidCans.FillingSpeed": 0.1)");
  auto* pourer = take("MotorOilCan0")->component<CarFluidCans>();
  setLevel("OilCapacity", 1);
  holdAt(kOilNeck);
  engine.targetFrameRate = 3;
  frames(3);

  EXPECT_FLOAT_EQ(pourer->CapacityOfCans[0], 0);
  EXPECT_FLOAT_EQ(level("OilCapacity"), 2.5f);
}

}  // namespace
}  // namespace glowplug::test
