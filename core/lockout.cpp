/*
 * The same gate as the header's template, with the re-arming operation given by name.
 */
#include "core/lockout.h"

namespace glowplug {

bool acceptLocked(Component& self, bool& flag, std::string_view rearmOp, double seconds) {
  if (!flag) return false;
  flag = false;
  self.schedule(rearmOp, seconds);
  return true;
}

}  // namespace glowplug
