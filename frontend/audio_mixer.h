// The sound of a scene: a mixer of the engine's audio model. After every frame `sync` brings
// its voices in line with the scene's audio sources (clip, volume, pitch, mute, loop,
// one-shots, delayed plays, where the source is relative to the listener), and `mix` renders
// the next stretch of samples. Clips with a file play it; every other clip gets a sound made in
// code that fits its name. It knows nothing of SDL, so a test can mix offline.
//
// Each frame:  mixer.sync(scene, engine);  mixer.mix(buffer, mixer.framesFor(frameDeltaTime));
// The samples of a mix are those of the game time between the last two syncs: gains and pitch
// glide from one sync's values to the next, and sounds that started in between start at their
// own offset in it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace glowplug {

class Engine;
class Scene;

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;  // frames per second, stereo

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  // Clips' files are found relative to this folder (the scene data folder).
  void setDataFolder(std::string folder);
  // Where the mixer says that a clip's file could not be read (std::clog unless set).
  void setNotes(std::ostream& notes);

  // Starts making every clip of the scene on a worker thread, so that playing in real time a
  // clip's first play does not hold up its frame. The sound is the same either way.
  void makeClipsAhead(const Scene& scene);
  // Reads the scene's audio sources after a frame has run (nullptr: silence). A scene other
  // than the last one synced drops every voice.
  void sync(const Scene* scene, const Engine& engine);
  // Renders the next `frames` stereo frames, interleaved left and right, in [-1, 1].
  void mix(float* out, int frames);

  // Frames to mix for `seconds` of game time; the fractions left over are carried into the
  // next call, so the count never drifts from the clock.
  int framesFor(double seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
