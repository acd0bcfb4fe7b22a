// The sound of a scene: a mixer of the engine's audio model. After every frame `sync` brings
// its voices in line with the scene's audio sources (clip, volume, pitch, mute, loop,
// one-shots, delayed plays, where the source is relative to the listener), and `mix` renders
// the next stretch of samples. Clips with a file play it; every other clip gets a sound made in
// code that fits its name. It knows nothing of SDL, so a test can mix offline.
#pragma once

#include <memory>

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

  // Reads the scene's audio sources after a frame has run (nullptr: silence).
  void sync(const Scene* scene, const Engine& engine);
  // Renders the next `frames` stereo frames, interleaved left and right, in [-1, 1].
  void mix(float* out, int frames);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glowplug
