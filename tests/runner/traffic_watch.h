// How near the taxi came to other cars in a run: read from the run's `--watch NAME.position` and
// `--watch NAME.rotation` lines, each car's outline on the ground every frame, and the nearest
// gap between the taxi's and each other's.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/road_craft.h"

namespace glowplug::test {

struct Outline {
  std::string name;
  Vec2 half;  // half width, half length
};

// The watch arguments that make a run print what nearestGaps reads.
inline std::vector<std::string> watchArgs(const std::vector<Outline>& outlines) {
  std::vector<std::string> args;
  for (const Outline& o : outlines) {
    for (const char* what : {".position", ".rotation"}) {
      args.push_back("--watch");
      args.push_back(o.name + what);
    }
  }
  return args;
}

// The gap between two outlines, to a centimetre: the most both may grow before they touch (so
// at most the true distance). 0 when they overlap.
inline float gapBetween(const Footprint& a, const Footprint& b) {
  if (overlaps(a, b)) return 0;
  float low = 0, high = 20;
  while (high - low > 0.01f) {
    const float mid = (low + high) / 2;
    Footprint ga = a, gb = b;
    ga.half = ga.half + Vec2{mid / 2, mid / 2};
    gb.half = gb.half + Vec2{mid / 2, mid / 2};
    (overlaps(ga, gb) ? high : low) = mid;
  }
  return low;
}

struct NearestGap {
  float metres = 1e9f;
  double time = 0;
};

// For each outline after the first (the taxi), the nearest it came to the first over the run.
inline std::map<std::string, NearestGap> nearestGaps(const std::string& out,
                                                     const std::vector<Outline>& outlines) {
  std::map<std::string, Footprint> seen;
  std::map<std::string, bool> placed, turned;
  std::map<std::string, NearestGap> nearest;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    double t = 0;
    std::string target, equals;
    char bracket = 0, comma = 0;
    float x = 0, y = 0, z = 0;
    if (!(words >> t >> target >> equals >> bracket >> x >> comma >> y >> comma >> z)) continue;
    for (const Outline& o : outlines) {
      Footprint& f = seen[o.name];
      f.half = o.half;
      if (target == o.name + ".position") {
        f.centre = {x, z};
        placed[o.name] = true;
      } else if (target == o.name + ".rotation") {
        const float yaw = y / 57.29578f;
        f.forward = {std::sin(yaw), std::cos(yaw)};
        turned[o.name] = true;
      } else {
        continue;
      }
      const std::string& taxi = outlines.front().name;
      for (const Outline& other : outlines) {
        if (other.name == taxi || !placed[taxi] || !turned[taxi] || !placed[other.name] ||
            !turned[other.name]) {
          continue;
        }
        const float gap = gapBetween(seen[taxi], seen[other.name]);
        if (gap < nearest[other.name].metres) nearest[other.name] = {gap, t};
      }
    }
  }
  return nearest;
}

}  // namespace glowplug::test
