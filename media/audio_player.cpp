/*
 * Gates a one-shot sound behind isProtected: an accepted PlayAudio takes the lockout for DelayTime
 * seconds, and the scheduled Stop gives it back.
 */
#include "media/audio_player.h"

#include "core/lockout.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"

namespace glowplug {

void AudioPlayer::reflect(Reflector<AudioPlayer>& r) {
  r.field("isProtected", &AudioPlayer::isProtected)
      .field("DelayTime", &AudioPlayer::DelayTime)
      .field("audioSource", &AudioPlayer::audioSource)
      .required("nothing is heard")
      .field("clip", &AudioPlayer::clip)
      .required("nothing is heard");
  r.op<&AudioPlayer::PlayAudio>("PlayAudio").op<&AudioPlayer::Stop>("Stop");
}

void AudioPlayer::PlayAudio() {
  if (!acceptLocked<&AudioPlayer::Stop>(*this, isProtected, DelayTime)) return;
  playOneShot(audioSource, clip);
}

void AudioPlayer::Stop() {
  // Only reopens the gate; it does not silence a clip that is still playing.
  isProtected = true;
}

}  // namespace glowplug
