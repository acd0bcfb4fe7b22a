/*
 * Produces random numbers from a seeded 256-bit state, with a queue of forced values in front of
 * it. Each public draw asks takeQueued first and calls next only when the queue is empty, so a
 * forced value does not advance the generator.
 */
#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace glowplug {
namespace {

// Advances x through the reference, so the four calls in setSeed give four different words. They
// are never all zero, a state the generator could not leave, and so seed 0 works too.
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
  // k must be from 1 to 63, because shifting by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::setSeed(uint64_t seed) {
  for (auto& s : state_) s = splitmix64(seed);
  // Values queued before seeding are lost, so seed first and queue afterwards.
  queued_.clear();
}

// xoshiro256**: small, fast and the same on every platform, unlike the standard distributions.
uint64_t Random::next() {
  const uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

bool Random::takeQueued(double& v) {
  if (queued_.empty()) return false;
  v = queued_.front();
  queued_.pop_front();
  return true;
}

float Random::value() {
  double q;
  if (takeQueued(q)) return static_cast<float>(std::clamp(q, 0.0, 1.0));
  // 24 bits divided by 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(next() >> 40) / 16777215.0);
}

int Random::range(int min, int max) {
  double q;
  // Taken before the range is checked, so an empty range still uses up a queued value, though it
  // never draws a generated one.
  const bool forced = takeQueued(q);
  if (max <= min) return min;
  if (forced) {
    double v = std::floor(q);
    // A queued 9.7 for range(2, 6) is floored to 9 and clamped to 5.
    return static_cast<int>(std::clamp(v, static_cast<double>(min), static_cast<double>(max) - 1));
  }
  // Widened before subtracting, since the span of two ints can exceed an int. For range(10, 14)
  // the span is 4, and a 32-bit draw of 2^31 picks 2, giving 12.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // A 32-bit draw scaled into the span: (< 2^32) * (<= 2^32) fits in 64 bits.
  const uint64_t pick = ((next() >> 32) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Random::range(float min, float max) {
  double q;
  if (takeQueued(q)) {
    double lo = std::min(min, max), hi = std::max(min, max);
    return static_cast<float>(std::clamp(q, lo, hi));
  }
  const double t = static_cast<double>(next() >> 40) / 16777215.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

}  // namespace glowplug
