// The samples each clip plays, made once and kept: the clip's file when it has one that can be
// read (WAV or Ogg Vorbis, relative to the scene data folder), else its procedural sound.
#pragma once

#include <atomic>
#include <deque>
#include <future>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/procedural_sound.h"

namespace glowplug {

class AudioClip;

// A clip's samples, mono at AudioMixer::kSampleRate. `loops` as in ProceduralSound; a file
// plays once (a looping source still loops it).
using ClipSound = ProceduralSound;

class ClipSounds {
 public:
  ClipSounds() = default;
  ClipSounds(const ClipSounds&) = delete;
  ClipSounds& operator=(const ClipSounds&) = delete;
  ~ClipSounds();

  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
  void setNotes(std::ostream* notes) { notes_ = notes; }
  // Stays valid for the life of this cache. A clip asked for ahead is waited for if its
  // making has not finished yet; any other is made now.
  const ClipSound& of(const AudioClip& clip);
  // Starts making the made-up sound of a clip without a file on a worker thread, so that its
  // first play does not wait for it: the radio's music takes most of a second to make. The
  // samples are the same as when made on the spot.
  void makeAhead(const AudioClip& clip);

 private:
  bool loadFile(const AudioClip& clip, ClipSound& out);
  void work();

  std::string dataFolder_;
  std::ostream* notes_ = nullptr;
  std::map<std::string, ClipSound> cache_;                      // by name, file and length
  std::map<std::string, std::shared_future<ClipSound>> ahead_;  // asked for, maybe not made yet

  // The worker makes the clips asked for ahead, one at a time, oldest first.
  std::mutex queueLock_;
  std::deque<std::packaged_task<ClipSound()>> queue_;
  bool working_ = false;  // a worker is running (under queueLock_)
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

}  // namespace glowplug
