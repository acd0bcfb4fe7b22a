// The object tags the game's trigger hooks compare with. Named as the tags read, so a search for
// the tag finds the constant.
#pragma once

#include <string_view>

namespace glowplug::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kCar = "Car";
inline constexpr std::string_view kBicycle = "Bicycle";
inline constexpr std::string_view kCassette = "Cassette";
inline constexpr std::string_view kStop = "Stop";
inline constexpr std::string_view kFinish = "Finish";
// Traffic speed-zone markers: low, normal and high limit.
inline constexpr std::string_view kLL = "LL";
inline constexpr std::string_view kNL = "NL";
inline constexpr std::string_view kHL = "HL";
// Traffic drive markers: all-wheel drive from here, back to rear-wheel drive from here.
inline constexpr std::string_view kAWD = "AWD";
inline constexpr std::string_view kSWD = "SWD";

}  // namespace glowplug::tags
