// What the mixer plays: voices (one clip playing from one source, with its gains and speed
// gliding to where the last sync put them) and the soft limiter on the sum.
#pragma once

#include "frontend/audio_clips.h"

namespace glowplug {

class AudioClip;

// A value moving in a straight line to its target over a number of frames.
class Ramp {
 public:
  void jump(float value);
  void glide(float target, int frames);
  float next();
  float value() const { return value_; }
  bool moving() const { return left_ > 0; }

 private:
  float value_ = 0, target_ = 0, step_ = 0;
  int left_ = 0;
};

struct StereoGain {
  float left = 1, right = 1;
};

// Which sound a voice is: a source's main clip started at `start`, or one of its one-shots.
struct VoiceKey {
  const void* source = nullptr;
  const AudioClip* clip = nullptr;
  double start = 0;  // game seconds
  bool oneShot = false;
  bool operator==(const VoiceKey&) const = default;
};

class Voice {
 public:
  // `clipFrames`: the clip's length at speed 1; `loopSource`: the source loops its main clip.
  Voice(VoiceKey key, const ClipSound& sound, double clipFrames, bool loopSource);

  // Begins at `position` frames into the clip after `delayFrames` of silence. A voice that
  // begins mid-clip fades in over a few milliseconds instead of starting with a jump.
  void begin(double position, int delayFrames, StereoGain gain, float speed);
  // Glides gains and speed to new values over `frames`.
  void glideTo(StereoGain gain, float speed, int frames);
  // Fades out over a few milliseconds, then is done.
  void release();
  // Adds the next `frames` stereo frames into `out`.
  void render(float* out, int frames);

  const VoiceKey& key() const { return key_; }
  bool releasing() const { return releasing_; }
  bool done() const { return finished_ || (releasing_ && !left_.moving()); }
  bool seen = false;  // reported by the sync in progress

 private:
  float sampleAt(double position) const;
  float endFade(double position) const;

  VoiceKey key_;
  const ClipSound* sound_;
  double clipFrames_;
  bool loopSource_;
  double position_ = 0;  // frames into the clip
  int delay_ = 0;
  Ramp left_, right_, speed_;
  bool releasing_ = false;
  bool finished_ = false;
};

// Keeps the sum of many sounds under full scale: a fast gain reduction that lets go slowly,
// then a gentle curve above the knee instead of a hard clip.
class SoftLimiter {
 public:
  void process(float* stereo, int frames);

 private:
  float envelope_ = 0;
};

}  // namespace glowplug
