// A bare patch of ground for the world's small pieces (visibility zones, weather, figures, the
// road atlas): the stand-in bodies and the test's own objects (tests/support/stand_in_scene.h),
// the log's words stamped with the frame they happened in: "on:Room/Sofa@12".
#pragma once

#include <string>
#include <vector>

#include "tests/support/stand_in_scene.h"

namespace glowplug::test {

struct Ambience : StandInScene {
  // `objects` is a JSON list body without brackets. Random draws queued before the load are
  // the first the scene's components make.
  explicit Ambience(const std::string& objects, const std::vector<double>& draws = {},
                    const std::string& render = R"({"fog": false, "fogDensity": 0.02})")
      : StandInScene(
            {.head = R"("layers": {"Default": 0, "Interactable": 6}, "render": )" + render + ",",
             .ownObjects = "",
             .objects = objects,
             .draws = draws,
             .stampFrames = true,
             .fileLabel = "ambience_test.json"}) {}
};

}  // namespace glowplug::test
