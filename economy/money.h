// Sums of money, balances and basket totals alike, held at the int's ends instead of wrapping
// round: a balance at the top stays there rather than turning into a debt, and a basket of
// absurd prices stays absurdly dear rather than turning free. Below the ends, plain arithmetic.
#pragma once

#include <limits>

namespace glowplug {

inline int addMoney(int amount, int added) {
  int sum = 0;
  if (!__builtin_add_overflow(amount, added, &sum)) return sum;
  return added > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int takeMoney(int amount, int taken) {
  int rest = 0;
  if (!__builtin_sub_overflow(amount, taken, &rest)) return rest;
  return taken < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace glowplug
