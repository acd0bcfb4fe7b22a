/*
 * Supplies clip samples from one cache, by decoding a file or generating a sound. of() looks in
 * cache_, then in ahead_, and otherwise makes the sound on the calling thread. makeAhead queues
 * generated sounds for a single worker, whose results reach cache_ only when of() collects them.
 * queueLock_ guards just queue_ and working_; the two maps have no lock, so of() and makeAhead
 * must be called from the same thread.
 */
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

// Only the tail of `s` is lowered, so `suffix` must be given in lower case.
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
    // Averages the channels and scales 16-bit samples to -1..1: a stereo frame of 16384 and 0
    // gives 16384 / 65536 = 0.25.
    out.mono[i] = sum / (32768.0f * static_cast<float>(channels));
  }
  std::free(samples);
  return true;
}

// Linear resampling to the mixer's rate: clips are effects and speech, not hi-fi.
std::vector<float> toMixerRate(const DecodedAudio& in) {
  if (in.sampleRate == AudioMixer::kSampleRate || in.mono.empty()) return in.mono;
  // Input frames per output frame. A 24000 Hz file has step 0.5, so 1000 samples become 2000 and
  // out[1] lies halfway between samples 0 and 1.
  const double step = static_cast<double>(in.sampleRate) / AudioMixer::kSampleRate;
  const auto frames = static_cast<size_t>(static_cast<double>(in.mono.size()) / step);
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<size_t>(at);
    // The last sample has no successor and stands in as its own, which holds the level at the end.
    const float next = j + 1 < in.mono.size() ? in.mono[j + 1] : in.mono[j];
    const auto frac = static_cast<float>(at - static_cast<double>(j));
    out[i] = in.mono[j] + (next - in.mono[j]) * frac;
  }
  return out;
}

std::string keyOf(const AudioClip& clip) {
  return clip.name() + '\n' + clip.file() + '\n' + std::to_string(clip.length());
}

}  // namespace

// The worker uses this object's members, so it must end before they go. It checks stopping_
// between clips; a clip already being made is finished first.
ClipSounds::~ClipSounds() {
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
}

void ClipSounds::makeAhead(const AudioClip& clip) {
  const std::string key = keyOf(clip);
  if (!clip.file().empty() || cache_.contains(key) || ahead_.contains(key)) return;
  // The task copies name and length, so it does not depend on the clip still existing when the
  // worker gets to it.
  std::packaged_task<ClipSound()> task(
      [name = clip.name(), length = clip.length()] { return proceduralSound(name, length); });
  ahead_.emplace(key, task.get_future().share());
  const std::lock_guard<std::mutex> lock(queueLock_);
  queue_.push_back(std::move(task));
  // A running worker will find the new task. If working_ is false, the old worker cleared it under
  // this lock and never takes the lock again, so joining it here while holding the lock cannot
  // deadlock.
  if (working_) return;
  // The last worker ran out of clips and ended (or there was none yet): start another.
  if (worker_.joinable()) worker_.join();
  working_ = true;
  worker_ = std::thread([this] { work(); });
}

void ClipSounds::work() {
  while (!stopping_) {
    std::packaged_task<ClipSound()> task;
    {
      const std::lock_guard<std::mutex> lock(queueLock_);
      if (queue_.empty()) {
        working_ = false;
        return;
      }
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs outside the lock, so makeAhead can queue more clips while this one is being made.
    task();
  }
  // Whatever was not made when the cache went away is abandoned with it.
}

const ClipSound& ClipSounds::of(const AudioClip& clip) {
  const std::string key = keyOf(clip);
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  if (auto ahead = ahead_.find(key); ahead != ahead_.end()) {
    // Blocks until the worker has made this clip, even if older ones are queued before it.
    ClipSound made = ahead->second.get();
    ahead_.erase(ahead);
    return cache_.emplace(key, std::move(made)).first->second;
  }
  ClipSound sound;
  if (clip.file().empty() || !loadFile(clip, sound)) {
    sound = proceduralSound(clip.name(), clip.length());
  }
  // Map entries do not move when others are added, which keeps references handed out earlier
  // valid.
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
