/*
 * Models playback as recorded times that are compared with the game clock on demand. Play and
 * PlayDelayed set the main clip's start, PlayOneShot adds an entry with a fixed end, and the
 * queries work out from these what sounds now. Stop and disabling both go through silence, which
 * clears the lot. Starting, and stopping something audible, also emits an event when events are
 * wanted.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {
// Game time is a sum of frame times: a sound that ends "now" must count as ended this frame.
constexpr double kEndSlack = 1e-9;
}  // namespace

void AudioSource::reflect(Reflector<AudioSource>& r) {
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .hidden("playing", &AudioSource::playing_)
      .hidden("startTime", &AudioSource::startTime_)
      .hidden("playPending", &AudioSource::playPending_)
      .hidden("playPendingAt", &AudioSource::playPendingAt_)
      .op<&AudioSource::Play>("Play")
      .op<&AudioSource::Stop>("Stop");
}

double AudioSource::now() const {
  return engine().time().time;
}

// A 3-second clip at pitch 2 lasts 1.5 game seconds, and pitch -2 gives the same. Pitch 0 yields
// infinity instead of a division by zero, so the sound does not end.
double AudioSource::durationOf(const AudioClip& c) const {
  const double speed = std::fabs(static_cast<double>(pitch));
  if (speed == 0) return std::numeric_limits<double>::infinity();
  return c.length() / speed;
}

// A due delayed play counts from its planned time, not from when someone asks: due at 5.0 and
// queried at 5.02, it is 0.02 seconds in. On false, `start` is left untouched.
bool AudioSource::mainStart(double& start) const {
  if (playPending_ && now() + kEndSlack >= playPendingAt_) {
    start = playPendingAt_;
    return true;
  }
  if (!playing_) return false;
  start = startTime_;
  return true;
}

// With no clip set this still ends the previous main clip, without an event. One-shots keep
// sounding.
void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  playPending_ = false;
  playing_ = clip != nullptr;
  playingClip_ = clip;
  startTime_ = now();
  if (clip) emitSound("sound_played", clip);
}

void AudioSource::PlayDelayed(double seconds) {
  if (!isActiveAndEnabled()) return;
  // The current main clip falls silent at once, not when the delay runs out.
  playing_ = false;
  playPending_ = clip != nullptr;
  playingClip_ = clip;
  playPendingAt_ = now() + std::max(0.0, seconds);
  if (clip && engine().eventsWanted()) {
    engine().emit("sound_played",
                  {{"object", object().path()}, {"clip", clip->name()}, {"delay", seconds}});
  }
}

void AudioSource::Stop() {
  silence();
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
  if (!oneShotClip || !isActiveAndEnabled()) return;
  const double t = now();
  std::erase_if(oneShots_, [t](const OneShot& s) { return s.endTime <= t + kEndSlack; });
  // The end is fixed with the pitch of this moment; later pitch changes do not move it, unlike the
  // main clip's.
  oneShots_.push_back({oneShotClip, volumeScale, t, t + durationOf(*oneShotClip)});
  emitSound("sound_one_shot", oneShotClip);
}

bool AudioSource::isPlaying() const {
  double start = 0;
  if (!clip || clip != playingClip_ || !mainStart(start)) return false;
  if (loop) return true;
  // Ten frames of 0.1 add up to slightly under 1, so without the slack a 1-second clip would seem
  // to play one frame longer.
  return now() - start < durationOf(*clip) - kEndSlack;
}

bool AudioSource::isPlayPending() const {
  return playPending_ && now() + kEndSlack < playPendingAt_;
}

double AudioSource::time() const {
  if (!isPlaying()) return 0;
  double start = 0;
  mainStart(start);
  const double position = (now() - start) * std::fabs(static_cast<double>(pitch));
  // A looping 4-second clip at pitch 2 is at 10 after 5 game seconds, which wraps to 2. The length
  // test keeps fmod from dividing by zero.
  return loop && clip->length() > 0 ? std::fmod(position, clip->length()) : position;
}

std::vector<AudioSource::OneShot> AudioSource::sounding() const {
  std::vector<OneShot> out;
  const double t = now();
  for (const OneShot& s : oneShots_) {
    if (s.endTime > t + kEndSlack) out.push_back(s);
  }
  return out;
}

bool AudioSource::anythingSounding() const {
  return isPlaying() || isPlayPending() || !sounding().empty();
}

void AudioSource::silence() {
  // Has to be read before the state is cleared, or the stop event would not be sent.
  const bool wasSounding = anythingSounding();
  playing_ = false;
  playPending_ = false;
  oneShots_.clear();
  if (wasSounding) emitSound("sound_stopped", clip);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
  silence();
}

void AudioSource::emitSound(const char* type, const AudioClip* c) const {
  if (!engine().eventsWanted()) return;
  engine().emit(type, {{"object", object().path()}, {"clip", c ? c->name() : ""}});
}

}  // namespace glowplug
