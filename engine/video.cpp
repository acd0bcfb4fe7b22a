#include "engine/video.h"

#include <cmath>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void VideoPlayer::reflect(Reflector<VideoPlayer>& r) {
  r.field("clip", &VideoPlayer::clip)
      .field("playOnAwake", &VideoPlayer::playOnAwake)
      .field("isLooping", &VideoPlayer::isLooping)
      .field("sound", &VideoPlayer::sound)
      .field("audioOutput", &VideoPlayer::audioOutput)
      .hidden("playing", &VideoPlayer::playing_)
      .hidden("startTime", &VideoPlayer::startTime_)
      .hidden("restartCount", &VideoPlayer::restartCount_)
      .op<&VideoPlayer::Play>("Play")
      .op<&VideoPlayer::Stop>("Stop");
}

double VideoPlayer::now() const {
  return engine().time().time;
}

void VideoPlayer::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  playingClip_ = clip;
  startTime_ = now();
  restartCount_ += 1;
  emitVideo("video_started");
  startSound();
}

void VideoPlayer::Stop() {
  const bool was = isPlaying();
  playing_ = false;
  if (was) emitVideo("video_stopped");
  stopSound();
}

AudioClip* VideoPlayer::track() const {
  if (sound) return sound;
  return clip ? clip->sound() : nullptr;
}

// The speaker takes the track from its beginning, looping as the picture does.
void VideoPlayer::startSound() {
  AudioClip* const playing = track();
  if (!playing || !audioOutput) return;
  audioOutput->clip = playing;
  audioOutput->loop = isLooping;
  audioOutput->Play();
}

// Several players may share a speaker (a set's channels): one that stops silences the speaker
// only while it still carries this player's track, so the picture shown next keeps its sound
// whichever order the set switches them in.
void VideoPlayer::stopSound() {
  AudioClip* const playing = track();
  if (!playing || !audioOutput || audioOutput->clip != playing) return;
  audioOutput->Stop();
}

bool VideoPlayer::isPlaying() const {
  if (!playing_ || !clip || clip != playingClip_) return false;
  return isLooping || now() - startTime_ < clip->length() - 1e-9;
}

double VideoPlayer::time() const {
  if (!isPlaying()) return 0;
  const double position = now() - startTime_;
  return isLooping && clip->length() > 0 ? std::fmod(position, clip->length()) : position;
}

void VideoPlayer::onEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::onDisable() {
  Stop();
}

void VideoPlayer::emitVideo(const char* type) const {
  if (!engine().eventsWanted()) return;
  engine().emit(type, {{"object", object().path()}, {"clip", clip ? clip->name() : ""}});
}

}  // namespace glowplug
