#include "frontend/audio_clips.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/audio_clip.h"
#include "frontend/audio_mixer.h"
#include "frontend/audio_wav.h"

// Debian's libstb carries the implementation; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace glowplug {
namespace {

bool endsWith(const std::string& s, const char* suffix) {
  const std::string end(suffix);
  if (s.size() < end.size()) return false;
  std::string tail = s.substr(s.size() - end.size());
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == end;
}

bool readOgg(const std::string& path, DecodedAudio& out, std::string& error) {
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &samples);
  if (frames < 0 || !samples || channels <= 0) {
    error = "cannot decode " + path;
    return false;
  }
  out.sampleRate = rate;
  out.mono.resize(static_cast<size_t>(frames));
  for (size_t i = 0; i < out.mono.size(); ++i) {
    float sum = 0;
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c) {
      sum += samples[i * static_cast<size_t>(channels) + c];
    }
    out.mono[i] = sum / (32768.0f * static_cast<float>(channels));
  }
  std::free(samples);
  return true;
}

// Linear resampling to the mixer's rate: clips are effects and speech, not hi-fi.
std::vector<float> toMixerRate(const DecodedAudio& in) {
  if (in.sampleRate == AudioMixer::kSampleRate || in.mono.empty()) return in.mono;
  const double step = static_cast<double>(in.sampleRate) / AudioMixer::kSampleRate;
  const auto frames = static_cast<size_t>(static_cast<double>(in.mono.size()) / step);
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<size_t>(at);
    const float next = j + 1 < in.mono.size() ? in.mono[j + 1] : in.mono[j];
    const auto frac = static_cast<float>(at - static_cast<double>(j));
    out[i] = in.mono[j] + (next - in.mono[j]) * frac;
  }
  return out;
}

}  // namespace

const ClipSound& ClipSounds::of(const AudioClip& clip) {
  const std::string key = clip.name() + '\n' + clip.file() + '\n' + std::to_string(clip.length());
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  ClipSound sound;
  if (clip.file().empty() || !loadFile(clip, sound)) {
    sound = proceduralSound(clip.name(), clip.length());
  }
  return cache_.emplace(key, std::move(sound)).first->second;
}

bool ClipSounds::loadFile(const AudioClip& clip, ClipSound& out) {
  const std::filesystem::path path = std::filesystem::path(dataFolder_) / clip.file();
  DecodedAudio decoded;
  std::string error;
  if (!std::filesystem::exists(path)) error = "no file " + path.string();
  const bool read = error.empty() && endsWith(clip.file(), ".ogg")
                        ? readOgg(path.string(), decoded, error)
                        : readWav(path.string(), decoded, error);
  if (!read || decoded.mono.empty()) {
    if (notes_) {
      *notes_ << "sound: " << (error.empty() ? path.string() + " is empty" : error) << "; clip "
              << clip.name() << " plays its made-up sound\n";
    }
    return false;
  }
  out.samples = toMixerRate(decoded);
  out.loops = false;
  return true;
}

}  // namespace glowplug
