// A sound emitter: one main clip started by Play (or by becoming active when it plays on awake)
// and any number of overlapping one-shots. Playback is state computed from game time when it is
// asked for, so a source costs nothing per frame and needs no frame hook.
#pragma once

#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioSource : public Component {
  GLOWPLUG_COMPONENT(AudioSource)

 public:
  // A one-shot still sounding (see sounding()).
  struct OneShot {
    AudioClip* clip = nullptr;
    float volumeScale = 1;  // the factor given to PlayOneShot
    double startTime = 0;   // game seconds
    double endTime = 0;     // game seconds; infinite at pitch 0
  };

  AudioClip* clip = nullptr;  // the main clip: what Play and play-on-awake start
  float volume = 1;           // 0..1, scales the main clip and every one-shot
  float pitch = 1;            // playback speed factor; 0 holds the sound where it is
  bool mute = false;          // silences everything without stopping it
  bool loop = false;          // the main clip starts over at its end until stopped
  bool playOnAwake = true;    // starts the main clip from 0 whenever the source becomes active

  static void reflect(Reflector<AudioSource>& r);

  // Starts the main clip from its beginning; cancels a delayed play. Nothing on a source that is
  // not active and enabled.
  void Play();
  // Starts the main clip from its beginning `seconds` of game time from now.
  void PlayDelayed(double seconds);
  // Stops the main clip, cancels a delayed play and cuts every one-shot.
  void Stop();
  // Plays `oneShotClip` once over whatever else sounds; `clip` stays as it is.
  void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);

  // True while the main clip sounds. Changing `clip` stops it, as on any real mixer: a new clip
  // starts only through Play or play-on-awake.
  bool isPlaying() const;
  bool isPlayPending() const;  // a delayed play has not started yet
  double time() const;         // playback position of the main clip in clip seconds; 0 when silent
  std::vector<OneShot> sounding() const;  // one-shots sounding now, oldest first
  float effectiveVolume() const { return mute ? 0.0f : volume; }
  float volumeOf(const OneShot& shot) const { return effectiveVolume() * shot.volumeScale; }

  void onEnable() override;
  void onDisable() override;

 private:
  double now() const;
  // The game time the main clip started at, if it has started and was not stopped.
  bool mainStart(double& start) const;
  double durationOf(const AudioClip& c) const;  // game seconds at the current pitch
  bool anythingSounding() const;
  void silence();  // stops all, with the event if anything sounded
  void emitSound(const char* type, const AudioClip* c) const;

  bool playing_ = false;              // Play ran and nothing stopped it since
  double startTime_ = 0;              // game seconds at which the main clip started
  bool playPending_ = false;          // a delayed play is waiting for playPendingAt
  double playPendingAt_ = 0;          // game seconds at which a delayed play starts
  AudioClip* playingClip_ = nullptr;  // the clip Play started; a different `clip` is silent
  std::vector<OneShot> oneShots_;     // may hold finished ones until the next one-shot
};

}  // namespace glowplug
