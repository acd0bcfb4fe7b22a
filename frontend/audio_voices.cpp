/*
 * Renders single sounds into a shared stereo buffer, then holds the sum under full scale. A voice
 * reads its sound at a fractional position that moves on by the current speed, multiplies by two
 * gain ramps and adds to what is already in the buffer, so the buffer must start from zeros. The
 * limiter runs over the finished sum and keeps its envelope between calls, so blocks must reach it
 * in playing order.
 */
#include "frontend/audio_voices.h"

#include <algorithm>
#include <cmath>

namespace glowplug {
namespace {

// A stop, a start mid-clip and a clip's end fade over this long: short enough to sound
// instant, long enough not to click.
constexpr int kFadeFrames = 240;  // 5 ms

constexpr float kLimiterThreshold = 0.8f;
constexpr float kLimiterRelease = 0.9997f;  // per frame: lets go over about 70 ms
constexpr float kClipKnee = 0.7f;

float softClip(float x) {
  const float a = std::fabs(x);
  if (a <= kClipKnee) return x;
  // tanh has slope 1 at zero, so the curve joins the straight part without a corner and levels off
  // at 1.
  const float over = std::tanh((a - kClipKnee) / (1 - kClipKnee)) * (1 - kClipKnee);
  return std::copysign(kClipKnee + over, x);
}

}  // namespace

void Ramp::jump(float value) {
  value_ = target_ = value;
  left_ = 0;
}

void Ramp::glide(float target, int frames) {
  if (frames <= 0) return jump(target);
  target_ = target;
  step_ = (target - value_) / static_cast<float>(frames);
  left_ = frames;
}

float Ramp::next() {
  const float v = value_;
  // The last step sets the target itself so that rounding does not build up: a glide from 0 to 1
  // over 4 frames returns 0, 0.25, 0.5, 0.75 and then 1.
  if (left_ > 0) value_ = --left_ == 0 ? target_ : value_ + step_;
  return v;
}

Voice::Voice(VoiceKey key, const ClipSound& sound, double clipFrames, bool loopSource)
    : key_(key), sound_(&sound), clipFrames_(clipFrames), loopSource_(loopSource) {}

void Voice::begin(double position, int delayFrames, StereoGain gain, float speed) {
  position_ = position;
  delay_ = delayFrames;
  speed_.jump(speed);
  if (position > 0.5) {
    left_.jump(0);
    right_.jump(0);
    glideTo(gain, speed, kFadeFrames);
  } else {
    left_.jump(gain.left);
    right_.jump(gain.right);
  }
}

void Voice::glideTo(StereoGain gain, float speed, int frames) {
  // A later sync must not lift a voice that is already fading out.
  if (releasing_) return;
  left_.glide(gain.left, frames);
  right_.glide(gain.right, frames);
  speed_.glide(speed, frames);
}

void Voice::release() {
  if (releasing_) return;
  left_.glide(0, kFadeFrames);
  right_.glide(0, kFadeFrames);
  releasing_ = true;
  if (delay_ > 0) finished_ = true;  // never sounded
}

float Voice::sampleAt(double position) const {
  const auto& s = sound_->samples;
  if (s.empty()) return 0;
  const auto n = static_cast<double>(s.size());
  double at = position;
  if (sound_->loops) {
    at = std::fmod(at, n);
  } else {
    if (loopSource_ && clipFrames_ >= 1) at = std::fmod(at, clipFrames_);
    // The last sample has no neighbour to blend with and is held; past it, a sound shorter than
    // its clip is silent.
    if (at >= n - 1) return at < n ? s.back() : 0.0f;
  }
  const auto i = static_cast<size_t>(at);
  const float a = s[i];
  // Only looping sounds wrap to the first sample here; the others have returned before this.
  const float b = s[i + 1 < s.size() ? i + 1 : 0];
  return a + (b - a) * static_cast<float>(at - static_cast<double>(i));
}

// A clip that is cut from a longer, looping sound ends with a short fade.
float Voice::endFade(double position) const {
  if (loopSource_ || !sound_->loops) return 1;
  const double left = clipFrames_ - position;
  return left >= kFadeFrames ? 1.0f : static_cast<float>(std::max(0.0, left) / kFadeFrames);
}

void Voice::render(float* out, int frames) {
  for (int i = 0; i < frames && !finished_; ++i) {
    if (delay_ > 0) {
      --delay_;
      continue;
    }
    const float s = sampleAt(position_) * endFade(position_);
    out[2 * i] += s * left_.next();
    out[2 * i + 1] += s * right_.next();
    position_ += speed_.next();
    if (!loopSource_ && position_ >= clipFrames_) finished_ = true;
    if (releasing_ && !left_.moving()) finished_ = true;
  }
}

void SoftLimiter::process(float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& l = stereo[2 * i];
    float& r = stereo[2 * i + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    envelope_ = std::max(peak, envelope_ * kLimiterRelease);
    // Both channels share one gain so that the sound does not shift sideways: a peak of 1.6 gives
    // 0.8 / 1.6 = 0.5 at once.
    const float gain = envelope_ > kLimiterThreshold ? kLimiterThreshold / envelope_ : 1.0f;
    l = softClip(l * gain);
    r = softClip(r * gain);
  }
}

}  // namespace glowplug
