// Video playback: the clip asset and the player that shows it on a screen. A television starts
// a new picture by reactivating the screen that holds the player, so the player starts from the
// beginning whenever it becomes active. A picture's sound plays through an audio source of the
// set (its speaker), so that the set's own volume control governs it.
#pragma once

#include <string>
#include <string_view>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class VideoClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "VideoClip";

  VideoClip(std::string name, double lengthSeconds, std::string file)
      : Asset(std::move(name)), length_(lengthSeconds), file_(std::move(file)) {}

  double length() const { return length_; }  // seconds
  const std::string& file() const { return file_; }
  // The video's own sound track: what a player that names no track of its own plays with it.
  AudioClip* sound() const { return sound_; }
  void setSound(AudioClip* sound) { sound_ = sound; }
  std::string_view kind() const override { return kAssetKind; }

 private:
  double length_;
  std::string file_;
  AudioClip* sound_ = nullptr;
};

class VideoPlayer : public Component {
  GLOWPLUG_COMPONENT(VideoPlayer)

 public:
  VideoClip* clip = nullptr;  // what plays
  bool playOnAwake = true;    // starts from the beginning whenever the player becomes active
  bool isLooping = true;      // starts over at the end of the clip until stopped
  // The picture's sound track; none: the clip's own track, if it has one.
  AudioClip* sound = nullptr;
  AudioSource* audioOutput = nullptr;  // the speaker the sound track plays through

  static void reflect(Reflector<VideoPlayer>& r);

  void Play();  // starts the clip from its beginning; nothing on an inactive player or no clip
  void Stop();
  // True while the clip plays. Changing `clip` stops it until the next start.
  bool isPlaying() const;
  double time() const;                                // playback position, seconds; 0 when stopped
  int restartCount() const { return restartCount_; }  // starts from the beginning so far

  void onEnable() override;
  void onDisable() override;

 private:
  double now() const;
  void emitVideo(const char* type) const;
  void startSound();
  AudioClip* track() const;  // `sound`, or else the clip's own
  void stopSound();

  bool playing_ = false;              // the picture is running
  double startTime_ = 0;              // game seconds at which the clip started
  VideoClip* playingClip_ = nullptr;  // the clip that is running
  int restartCount_ = 0;              // times the clip has started from its beginning
};

}  // namespace glowplug
