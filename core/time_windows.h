// Windows of the day and the ramps that follow them, in hours of a location's clock. The bounds
// are strict and compared in float, the type the clocks keep their hour in: a clock standing at
// exactly 7.2 hours must read as 7.2, not as the double just above it.
#pragma once

namespace glowplug {

inline bool between(float hour, float low, float high) {
  return low < hour && hour < high;
}

// One step of a ramp down to `level`: it tests before it moves, so a value may pass the level by
// one step and then rests there.
inline void lowerTowards(float& value, float level, float step) {
  if (value > level) value -= step;
}
// The same upwards.
inline void raiseTowards(float& value, float level, float step) {
  if (value < level) value += step;
}

}  // namespace glowplug
