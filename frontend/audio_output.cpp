/*
 * Opens an SDL playback device and feeds it by pushing samples rather than through a callback. The
 * constructor tries the usual driver first and, if that fails, starts the audio subsystem again on
 * the dummy driver. From then on `queue` and `queuedSeconds` both ask SDL how many bytes are still
 * waiting and turn them into frames, so no count is kept here.
 */
#include "frontend/audio_output.h"

#include <algorithm>
#include <ostream>

#include "frontend/audio_mixer.h"
#include "frontend/gl.h"

namespace glowplug {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(float));

}  // namespace

AudioOutput::AudioOutput(std::ostream& notes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && open()) return;
  // Copied before the calls below, which can replace SDL's error text; the note at the end still
  // needs it.
  const std::string reason = SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Overrides SDL_AUDIODRIVER too: that driver is the one that just failed.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !open()) {
    throw gl::FrontendError(std::string("cannot open any sound output: ") + SDL_GetError());
  }
  notes << "sound: no sound device (" << reason << "); playing to SDL's dummy driver\n";
}

AudioOutput::~AudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open() {
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // fed through SDL_QueueAudio
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
  if (!device_) return false;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int AudioOutput::queue(const float* samples, int frames) {
  const int most = static_cast<int>(kMostAheadSeconds * AudioMixer::kSampleRate);
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
  // The cap is 0.15 * 48000 = 7200 frames: with 7000 waiting, an offer of 800 is cut to 200, and
  // with 7200 or more waiting nothing is taken.
  const int taken = std::clamp(most - queued, 0, std::max(0, frames));
  if (taken > 0) SDL_QueueAudio(device_, samples, static_cast<Uint32>(taken * kBytesPerFrame));
  return taken;
}

double AudioOutput::queuedSeconds() const {
  return static_cast<double>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame) /
         AudioMixer::kSampleRate;
}

}  // namespace glowplug
