// The three water components with none of their references set: the scene's start says once what
// each is missing, and every operation and delayed call still runs without touching what is not
// there. A valve
// wheel that starts enabled says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "home/simple_water_supply.h"
#include "home/valve_piper_rotator.h"
#include "home/water_supply.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

// Runs one scene through three stages: the first frame makes each component report what it lacks,
// then every listed operation is called by name, then the end states and the log length are
// checked. No object has a reference set, so a missing check in any of these paths would show up
// here.
TEST(WaterUnwired, SaysWhatIsMissingAndKeepsRunning) {
  Engine engine(test::gameRegistry(), nullptr);
  // At 50 frames per second a frame is 0.02 s, which the frame counts below rely on.
  engine.targetFrameRate = 50;
  const char* text = R"({"objects": [
    {"name": "Flat", "components": [{"type": "WaterSupply", "isOn": true, "ToiletOn": true}]},
    {"name": "House", "components": [{"type": "SimpleWaterSupply", "ToiletRefill": 0.5}]},
    {"name": "Wheel", "components": [{"type": "ValvePiperRotator", "rotAngle": [0, 0, 90]}]}]})";
  auto loaded = loadSceneFromText(engine, text, "unwired.json", GLOWPLUG_SOURCE_DIR "/scenes");
  Scene& scene = *loaded;
  // The components are looked up before the scene is handed over; the move changes only its owner,
  // so these references stay usable.
  auto& flat = *scene.find("Flat")->component<WaterSupply>();
  auto& house = *scene.find("House")->component<SimpleWaterSupply>();
  auto& wheel = *scene.find("Wheel")->component<ValvePiperRotator>();
  engine.setScene(std::move(loaded));
  engine.frame();

  // A reference, not a copy: lines logged later show up in it, which the last check needs.
  const auto& lines = engine.logLines();
  const auto logged = [&](const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  EXPECT_EQ(logged("Flat#WaterSupply: MainValve is not set; that handle does not move"), 1);
  EXPECT_EQ(logged("Flat#WaterSupply: toiletParticle is not set; that water never shows"), 1);
  EXPECT_EQ(logged("Flat#WaterSupply: toiletFlash is not set; that sound is silent"), 1);
  EXPECT_EQ(logged("House#SimpleWaterSupply: Toilet_Knob is not set; that handle does not move"),
            1);
  EXPECT_EQ(logged("House#SimpleWaterSupply: Shower_Water is not set; that water never shows"), 1);
  EXPECT_EQ(logged("House#SimpleWaterSupply: MainSource is not set; the taps are silent"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            // Matches only at position 0, so the rest of the message may change
                            // freely.
                            return l.rfind("Wheel#ValvePiperRotator: starts enabled", 0) == 0;
                          }),
            1);
  const size_t linesAtStart = lines.size();
  // The total of 33 also catches a repeated or extra line that the seven text checks above would
  // miss. A new reference that reports itself changes this sum.
  EXPECT_EQ(linesAtStart, 22u + 10u + 1u) << "one line for each missing reference, no more";

  for (const char* op : {"TurnOn", "TurnOn", "toilet_valve", "Toilet", "BathCold", "BathHot",
                         "BathShower", "kCold", "kHot"}) {
    flat.type().op(op)->call(flat);
    engine.frame();
    // With the frame above this makes 52 frames, or 1.04 s, so calls delayed by up to a second
    // come due before the next operation.
    for (int i = 0; i < 51; ++i) engine.frame();
  }
  for (const char* op : {"FlushTheToilet", "SinkBathroomTap", "ShowerTap", "SinkKitchenTap"}) {
    house.type().op(op)->call(house);
  }
  wheel.Rot();
  // 200 frames are 4 s, shared by the house's operations, called back to back, and the wheel's
  // turn.
  for (int i = 0; i < 200; ++i) engine.frame();

  EXPECT_TRUE(flat.isOn && flat.isProtected && flat.isProtected2);
  EXPECT_FALSE(flat.ToiletOn);
  EXPECT_TRUE(flat.BathRoomCold && flat.BathRoomHot && flat.BathRoomShower);
  EXPECT_TRUE(flat.KitchenCold && flat.KitchenHot);
  EXPECT_FALSE(house.ToiletFlush);
  EXPECT_TRUE(house.BathSinkWater && house.ShowerWater && house.KitchenSinkWater);
  EXPECT_FALSE(wheel.enabled());
  EXPECT_TRUE(wheel.isProtected);
  // linesAtStart was copied before the operations, so any line they or their delayed calls log
  // breaks the equality.
  EXPECT_EQ(lines.size(), linesAtStart) << "nothing more to say while running";
}

}  // namespace
}  // namespace glowplug
