// The engine-wide random generator. Deterministic for a seed, and scripts and tests can queue
// the values the next draws return, to force a night refusal or a particular passenger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace glowplug {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);

  // A value in [0, 1], both ends included.
  float value();
  // An integer in [min, max), upper end excluded; min when max <= min.
  int range(int min, int max);
  // A float in [min, max], both ends included.
  float range(float min, float max);

  // The next draw returns `v` instead of a generated value: clamped into [0, 1] for value(),
  // rounded down and clamped into [min, max - 1] for an integer range, clamped into [min, max]
  // for a float range.
  void queue(double v) { queued_.push_back(v); }
  size_t queued() const { return queued_.size(); }

 private:
  uint64_t next();
  bool takeQueued(double& v);

  uint64_t state_[4] = {};
  std::deque<double> queued_;
};

}  // namespace glowplug
