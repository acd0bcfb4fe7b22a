// A sound asset: a name, the file it plays and how long it lasts. Playback is modelled, not
// mixed, so the length is all the engine needs to know when a sound ends.
#pragma once

#include <string>
#include <string_view>

#include "engine/asset.h"

namespace glowplug {

class AudioClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "AudioClip";

  AudioClip(std::string name, double lengthSeconds, std::string file)
      : Asset(std::move(name)), length_(lengthSeconds), file_(std::move(file)) {}

  double length() const { return length_; }  // seconds at pitch 1
  const std::string& file() const { return file_; }
  std::string_view kind() const override { return kAssetKind; }

 private:
  double length_;
  std::string file_;
};

}  // namespace glowplug
