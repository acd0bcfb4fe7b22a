/*
 * Turns the scene's audio sources into interleaved stereo samples. Each sync() compares what the
 * sources report as sounding with the current voices, then starts, steers or releases voices to
 * match; mix() renders them, applies the master gain and limits the sum. A voice is keyed by
 * source, clip, start time and whether it is a one-shot, so playing a clip again gives a new
 * voice. Both calls change the voice list without a lock, so they must not overlap.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "frontend/audio_clips.h"
#include "frontend/audio_engine_speed.h"
#include "frontend/audio_placement.h"
#include "frontend/audio_voices.h"

namespace glowplug {
namespace {

// Gains and pitch glide over the stretch between two syncs, but never faster than this, so a
// change never clicks even when frames come quickly.
constexpr int kShortestGlide = 96;  // 2 ms
// Everything together is turned down this much before the limiter, so a few sounds at once
// have room; only crowds of them lean on it.
constexpr float kMasterGain = 0.6f;

// Worked out once per source by findSources, so that a sync need not search the scene again.
struct SourceEntry {
  AudioSource* source = nullptr;
  bool onInterface = false;
  SpeedOfPitch speed;
};

// Reads the source's state by its reflected field name; a name that is not registered reads as 0.
double hiddenNumber(const AudioSource& source, const char* field) {
  const FieldInfo* f = source.type().field(field);
  return f ? f->get(source).get<double>() : 0.0;
}

bool hiddenFlag(const AudioSource& source, const char* field) {
  const FieldInfo* f = source.type().field(field);
  return f && f->get(source).get<bool>();
}

// The game time the main clip started at: a delayed play that came due, or the last Play.
double mainStart(const AudioSource& source, double now) {
  if (hiddenFlag(source, "playPending")) {
    const double due = hiddenNumber(source, "playPendingAt");
    if (due <= now + 1e-9) return due;
  }
  return hiddenNumber(source, "startTime");
}

StereoGain scaled(StereoGain g, float volume) {
  return {g.left * volume, g.right * volume};
}

}  // namespace

struct AudioMixer::Impl {
  ClipSounds sounds;
  const Scene* scene = nullptr;
  uint64_t generation = 0;
  size_t componentCount = 0;
  std::vector<SourceEntry> sources;
  std::vector<Camera*> cameras;
  std::vector<Voice> voices;
  SoftLimiter limiter;
  bool synced = false;
  double lastSync = 0;  // game seconds
  // Game seconds where the stretch being filled begins: the previous sync, or one frame back on
  // the first.
  double windowStart = 0;
  int glideFrames = kShortestGlide;
  // Part of a frame, below 1, that framesFor holds over to its next call.
  double carriedFrames = 0;

  void dropEverything();
  void findSources(const Scene& s);
  void syncSource(const SourceEntry& e, const Listener& listener, double now);
  void follow(const VoiceKey& key, const AudioClip& clip, bool loop, StereoGain gain, float speed);
};

// Cuts the voices without a fade but keeps `sounds`, so clips already made are reused by the next
// scene. Clearing `synced` stops the next window from reaching back to the old scene's clock.
void AudioMixer::Impl::dropEverything() {
  voices.clear();
  sources.clear();
  cameras.clear();
  scene = nullptr;
  synced = false;
}

void AudioMixer::Impl::findSources(const Scene& s) {
  sources.clear();
  cameras.clear();
  const auto engineDriven = engineDrivenSources(s);
  for (Component* c : s.components()) {
    if (auto* camera = dynamic_cast<Camera*>(c)) cameras.push_back(camera);
    auto* source = dynamic_cast<AudioSource*>(c);
    if (!source) continue;
    const auto driven = engineDriven.find(source);
    sources.push_back({source, onUserInterface(source->object()),
                       driven == engineDriven.end() ? SpeedOfPitch{} : driven->second});
  }
  componentCount = s.components().size();
}

void AudioMixer::Impl::syncSource(const SourceEntry& e, const Listener& listener, double now) {
  const AudioSource& src = *e.source;
  // Interface sounds take the default gain and ignore where the listener is.
  const StereoGain place =
      e.onInterface ? StereoGain{} : placeAt(listener, src.object().position());
  if (src.isPlaying()) {
    follow({&src, src.clip, mainStart(src, now), false}, *src.clip, src.loop,
           scaled(place, src.effectiveVolume()), e.speed(src.pitch));
  }
  // One-shots sound alongside the main clip. They never loop, and they follow the plain pitch even
  // on an engine-driven source.
  for (const AudioSource::OneShot& shot : src.sounding()) {
    follow({&src, shot.clip, shot.startTime, true}, *shot.clip, false,
           scaled(place, src.volumeOf(shot)), std::fabs(src.pitch));
  }
}

// Keeps a voice going for `key`, starting it if it is new.
void AudioMixer::Impl::follow(const VoiceKey& key, const AudioClip& clip, bool loop,
                              StereoGain gain, float speed) {
  for (Voice& v : voices) {
    // A releasing voice is passed over, so a key that comes back gets a fresh voice instead of one
    // that is fading out.
    if (v.key() == key && !v.releasing()) {
      v.seen = true;
      v.glideTo(gain, speed, glideFrames);
      return;
    }
  }
  const double clipFrames = clip.length() * kSampleRate;
  Voice& v = voices.emplace_back(key, sounds.of(clip), clipFrames, loop);
  v.seen = true;
  const double lateBy = windowStart - key.start;  // seconds it has been sounding already
  if (lateBy >= 0) {
    // Joins a sound already under way at the place it would have reached: started 3 seconds before
    // the window at speed 0.5, it begins 1.5 seconds into the clip.
    v.begin(lateBy * speed * kSampleRate, 0, gain, speed);
  } else {
    // The start falls inside the window, so the voice waits for it: a start 0.01 s after
    // windowStart is 480 frames in, not at the frame's edge.
    v.begin(0, static_cast<int>(std::lround(-lateBy * kSampleRate)), gain, speed);
  }
}

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {
  impl_->sounds.setNotes(&std::clog);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::setDataFolder(std::string folder) {
  impl_->sounds.setDataFolder(std::move(folder));
}

void AudioMixer::setNotes(std::ostream& notes) {
  impl_->sounds.setNotes(&notes);
}

void AudioMixer::makeClipsAhead(const Scene& scene) {
  for (const auto& [name, asset] : scene.assets()) {
    if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get())) {
      impl_->sounds.makeAhead(*clip);
    }
  }
}

void AudioMixer::sync(const Scene* scene, const Engine& engine) {
  Impl& m = *impl_;
  if (!scene) return m.dropEverything();
  // Either difference means the stored source and camera pointers may belong to a scene that is
  // gone, so they are dropped before use.
  if (scene != m.scene || scene->generation() != m.generation) {
    m.dropEverything();
    m.scene = scene;
    m.generation = scene->generation();
    m.findSources(*scene);
  } else if (scene->components().size() != m.componentCount) {
    // Only the lists are rebuilt here; the voices stay, so sounds carry on when components come or
    // go.
    m.findSources(*scene);
  }
  const double now = engine.time().time;
  m.windowStart = m.synced ? m.lastSync : now - engine.time().frameDeltaTime;
  // At 60 syncs a second the glide is 800 frames; syncs 1 ms apart would give 48 and are raised to
  // 96.
  m.glideFrames =
      std::max(kShortestGlide, static_cast<int>(std::lround((now - m.windowStart) * kSampleRate)));
  const Listener listener = listenerOf(m.cameras);
  // Marks are cleared, syncSource sets them again through follow, and a voice left unmarked has
  // stopped in the scene and is released.
  for (Voice& v : m.voices) v.seen = false;
  for (const SourceEntry& e : m.sources) m.syncSource(e, listener, now);
  for (Voice& v : m.voices) {
    if (!v.seen) v.release();
  }
  // A finished one-shot the source still reports stays, so that it does not start again.
  std::erase_if(m.voices, [](const Voice& v) { return v.releasing() && v.done(); });
  m.lastSync = now;
  m.synced = true;
}

void AudioMixer::mix(float* out, int frames) {
  // `out` must hold two floats per frame. It is cleared first because the voices are summed into
  // it.
  std::fill(out, out + 2 * static_cast<size_t>(std::max(0, frames)), 0.0f);
  if (frames <= 0) return;
  for (Voice& v : impl_->voices) v.render(out, frames);
  std::erase_if(impl_->voices, [](const Voice& v) { return v.releasing() && v.done(); });
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] *= kMasterGain;
  impl_->limiter.process(out, frames);
}

int AudioMixer::framesFor(double seconds) {
  // Carrying the fraction keeps the audio from drifting behind game time. Calls of 1/1024 s are
  // 46.875 frames each and return 46, 47, 47; negative time counts as none.
  impl_->carriedFrames += std::max(0.0, seconds) * kSampleRate;
  const double whole = std::floor(impl_->carriedFrames);
  impl_->carriedFrames -= whole;
  return static_cast<int>(whole);
}

}  // namespace glowplug
