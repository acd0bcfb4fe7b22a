// The frame counter, driven by the real frame loop at chosen frame rates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "menus/fps_meter.h"
#include "tests/menus/panel_fixture.h"

namespace glowplug {
namespace {

struct Counter : test::MenuWorld {
  FPS_meter* meter = nullptr;
  std::string log;  // "reading@frame" each time the shown text changes

  explicit Counter(float updateTime) {
    build("Test");
    SceneObject& o = object("FpsCounter");
    meter = &add<FPS_meter>(*building, o);
    meter->updateTime = updateTime;
    meter->FPS_Text = &add<TextLabel>(*building, o);
    run();
  }
  // Runs `count` frames at `frameRate`, logging each new reading.
  void frames(int frameRate, int count) {
    engine.targetFrameRate = frameRate;
    for (int i = 0; i < count; ++i) {
      const std::string before = meter->FPS_Text->text();
      engine.frame();
      const std::string& now = meter->FPS_Text->text();
      if (now != before) {
        log += (log.empty() ? "" : " ") + now + "@" + std::to_string(engine.time().frameCount);
      }
    }
  }
};

// Frames of 1/64 s and 1/32 s add up exactly, so these runs give exact halves to round.
TEST(FPS_meter, ReadingIsFramesOverTimeWithHalvesToEven) {
  struct Stretch {
    int frameRate, frames;
  };
  struct Case {
    std::string name;
    float updateTime;
    std::vector<Stretch> stretches;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"59 frames in 1 s", 1, {{59, 59}}, "59@59"},
      {"121 frames in 2 s: 60.5 reads 60", 2, {{64, 114}, {32, 7}}, "60@121"},
      {"123 frames in 2 s: 61.5 reads 62", 2, {{64, 118}, {32, 5}}, "62@123"},
      {"each second has its own reading", 1, {{64, 64}, {32, 32}}, "64@64 32@96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counter w(c.updateTime);
    for (const Stretch& s : c.stretches) w.frames(s.frameRate, s.frames);
    EXPECT_EQ(w.log, c.log);
  }
}

// The time past a reading counts towards the next one: at 4 frames per second and a reading
// every 0.6 s, the readings come after 0.75, 1.25 and 2 s.
TEST(FPS_meter, OvershootCountsTowardsTheNextReading) {
  Counter w(0.6f);
  w.frames(4, 8);
  EXPECT_EQ(w.log, "4@3 3@5 4@8");
}

TEST(FPS_meter, ShowsNothingBeforeTheFirstReading) {
  Counter w(1);
  w.frames(64, 63);
  EXPECT_EQ(w.meter->FPS_Text->text(), "");
  w.frames(64, 1);
  EXPECT_EQ(w.meter->FPS_Text->text(), "64");
}

}  // namespace
}  // namespace glowplug
