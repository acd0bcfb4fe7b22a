// The windows of the day that both the telephone's call waits and the drop-off's fares follow,
// in hours of the town's clock (strict bounds, as every window of the day). The windows leave
// short gaps (7.3 to 7.35, 10.5 to 10.55, 16.15 to 16.2, 21.75 to 21.8, and 0) and overlap
// between 18.55 and 18.6.
#pragma once

#include "core/time_windows.h"

namespace glowplug::time_windows {
inline bool day(float t) {
  return between(t, 10.55f, 16.15f) || between(t, 18.55f, 21.75f);
}
inline bool rushHour(float t) {
  return between(t, 16.2f, 18.6f) || between(t, 7.35f, 10.5f);
}
inline bool night(float t) {
  return between(t, 21.8f, 24.0f) || between(t, 0.0f, 7.3f);
}

}  // namespace glowplug::time_windows
