// The flat's three components with none of their references set: the scene's start says once
// what each is missing, and every operation and step still runs without touching what is not
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "home/flat_electrical_meter.h"
#include "home/fridge.h"
#include "home/sonya.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

// Each object carries one component type with no reference fields in its JSON. The test first
// checks the start-up log, then calls the public operations directly and lets frames run, and
// finally checks that the state settled and the log did not grow.
TEST(FlatUnwired, SaysWhatIsMissingAndKeepsRunning) {
  Engine engine(test::gameRegistry(), nullptr);
  engine.targetFrameRate = 50;
  const char* text = R"({"objects": [
    {"name": "Meter", "components": [{"type": "FlatElectricalMeter"}]},
    {"name": "Door", "components": [{"type": "Fridge", "enabled": false}]},
    {"name": "Set", "components": [{"type": "Sonya"}]}]})";
  auto loaded = loadSceneFromText(engine, text, "unwired.json", GLOWPLUG_SOURCE_DIR "/scenes");
  Scene& scene = *loaded;
  // These references are taken before the scene is moved into the engine, because loaded is empty
  // afterwards. The move hands over ownership only, so the components stay at the same addresses.
  auto& meter = *scene.find("Meter")->component<FlatElectricalMeter>();
  auto& fridge = *scene.find("Door")->component<Fridge>();
  auto& set = *scene.find("Set")->component<Sonya>();
  engine.setScene(std::move(loaded));
  engine.frame();

  const auto& lines = engine.logLines();
  const auto logged = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(
      logged("Meter#FlatElectricalMeter: fridge is not set; the panel leaves that "
             "appliance out"));
  EXPECT_TRUE(logged("Meter#FlatElectricalMeter: Idle is not set; that sound stays silent"));
  EXPECT_TRUE(logged("Meter#FlatElectricalMeter: light6 is not set; that lamp casts no light"));
  EXPECT_TRUE(logged("Door#Fridge: meter is not set; the interior lamp never lights"));
  EXPECT_TRUE(logged("Set#Sonya: meter is not set; the set never gets power"));
  const size_t reported = lines.size();
  // The sum is 14. The exact count catches a repeated or unexpected line, which the sample
  // searches above would miss.
  EXPECT_EQ(reported, 2u + 3u + 7u + 1u + 1u);

  // Two calls in a row run an operation that flips a state in both directions.
  for (auto op :
       {&FlatElectricalMeter::Phase1, &FlatElectricalMeter::Phase2, &FlatElectricalMeter::lantern0,
        &FlatElectricalMeter::lantern1, &FlatElectricalMeter::lantern2,
        &FlatElectricalMeter::lantern3, &FlatElectricalMeter::lantern4,
        &FlatElectricalMeter::lantern5, &FlatElectricalMeter::lantern6}) {
    (meter.*op)();
    (meter.*op)();
  }
  fridge.Open_Close();
  // OnOff comes first and last, so the volume and channel operations run between the two presses
  // and the set ends off again, as checked below.
  for (auto op : {&Sonya::OnOff, &Sonya::VolUp, &Sonya::VolDown, &Sonya::CHUp, &Sonya::CHDown,
                  &Sonya::OnOff}) {
    (set.*op)();
  }
  engine.random().queue(0.9);
  meter.maxWatts = 50;  // the fridge's 120 W trip phase one
  // 80 frames at 50 per second are 1.6 s of game time, enough for short delayed calls to run
  // before the checks.
  for (int i = 0; i < 80; ++i) engine.frame();
  EXPECT_FALSE(meter.isOnOne);
  EXPECT_FLOAT_EQ(meter.TargetKiloWatts, 0);
  EXPECT_TRUE(fridge.isProtected);
  EXPECT_FALSE(set.isOn);
  EXPECT_EQ(lines.size(), reported) << "nothing more to say";
}

}  // namespace
}  // namespace glowplug
