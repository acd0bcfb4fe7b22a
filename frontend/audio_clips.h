// The samples each clip plays, made once and kept: the clip's file when it has one that can be
// read (WAV or Ogg Vorbis, relative to the scene data folder), else its procedural sound.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "frontend/procedural_sound.h"

namespace glowplug {

class AudioClip;

// A clip's samples, mono at AudioMixer::kSampleRate. `loops` as in ProceduralSound; a file
// plays once (a looping source still loops it).
using ClipSound = ProceduralSound;

class ClipSounds {
 public:
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
  void setNotes(std::ostream* notes) { notes_ = notes; }
  // Stays valid for the life of this cache.
  const ClipSound& of(const AudioClip& clip);

 private:
  bool loadFile(const AudioClip& clip, ClipSound& out);

  std::string dataFolder_;
  std::ostream* notes_ = nullptr;
  std::map<std::string, ClipSound> cache_;  // by name, file and length
};

}  // namespace glowplug
