// The sound device: 48 kHz stereo floats through SDL's audio queue. Where no device can be
// opened (a machine without a sound card) it falls back to SDL's silent "dummy" driver, says so
// once, and the game runs on. It never lets the queue run far ahead of what is heard, so a game
// running faster than real time builds up no lag.
#pragma once

#include <SDL.h>

#include <iosfwd>
#include <string>

namespace glowplug {

class AudioOutput {
 public:
  // Most audio held in the queue; what would go past it is dropped.
  static constexpr double kMostAheadSeconds = 0.15;

  // Opens the default device, or the dummy driver when that fails. Throws gl::FrontendError
  // when not even that opens.
  explicit AudioOutput(std::ostream& notes);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  // Queues interleaved stereo frames; returns how many were taken (the rest would run ahead).
  int queue(const float* samples, int frames);
  double queuedSeconds() const;
  const std::string& driver() const { return driver_; }
  bool silent() const { return driver_ == "dummy"; }

 private:
  bool open();

  SDL_AudioDeviceID device_ = 0;
  std::string driver_;
};

}  // namespace glowplug
