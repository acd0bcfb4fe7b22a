// A corner of the town for the electronics shop, its mounting points and the fuel station: the
// town's clock, stopped so that a test sets RealTime itself, a hand to carry things in, the
// stand-in bodies and the test's own objects (tests/support/stand_in_scene.h). The log records
// objects going on and off and one-shot sounds by clip, without frames.
#pragma once

#include <string>

#include "tests/support/stand_in_scene.h"
#include "world/day_cycle.h"

namespace glowplug::test {

struct TownCorner : StandInScene {
  DayCycle* clock = nullptr;

  // `objects` and `clips` are JSON list bodies without brackets: the test's own objects and the
  // sound clips they name.
  TownCorner(const std::string& objects, const std::string& clips)
      : StandInScene({.head = R"("assets": {"clips": [)" + clips + "]},",
                      .ownObjects = R"(
        {"name": "Clock", "components": [
           {"type": "DayCycle", "enabled": false, "DayLength": 86400, "LightUpdate": 1}]},
        {"name": "Hand", "position": [20, 1, 0]},)",
                      .objects = objects,
                      .draws = {},
                      .stampFrames = false,
                      .fileLabel = "town_corner_test.json"}) {
    clock = at("Clock").component<DayCycle>();
  }

  void hour(float h) { clock->RealTime = h; }
};

}  // namespace glowplug::test
