// The units the game shows a player in, against the ones the physics works in.
#pragma once

namespace glowplug {

// Speeds in km/h are a body's velocity in m/s × 3.6.
constexpr float kKmhPerMetrePerSecond = 3.6f;

constexpr float kmhFromMetresPerSecond(float metresPerSecond) {
  return metresPerSecond * kKmhPerMetrePerSecond;
}
constexpr float metresPerSecondFromKmh(float kmh) {
  return kmh / kKmhPerMetrePerSecond;
}

}  // namespace glowplug
