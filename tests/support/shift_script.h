// The README's taxi shift with its number of rides changed, for tests that play fewer of them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/runner_harness.h"

namespace glowplug::test {

// Writes the shift with `rides` rides into `dir` and returns the script's path.
inline std::string shiftWithRides(const TempDataDir& dir, int rides) {
  std::ifstream in(std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/scripts/taxi_shift.script");
  std::stringstream text;
  text << in.rdbuf();
  std::string shift = text.str();
  const std::string loop = "repeat 3 as RIDE";
  const size_t at = shift.find(loop);
  EXPECT_NE(at, std::string::npos) << "the shift no longer repeats three rides";
  if (at != std::string::npos) {
    shift.replace(at, loop.size(), "repeat " + std::to_string(rides) + " as RIDE");
  }
  dir.write("shift.script", shift);
  return (dir.path() / "shift.script").string();
}

}  // namespace glowplug::test
