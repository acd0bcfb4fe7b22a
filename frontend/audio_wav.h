// WAV files: a writer for captures of what the mixer played (16-bit stereo at the mixer's
// rate, the header fixed up when the file is closed) and a small reader for clips' files.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace glowplug {

class WavWriter {
 public:
  // Opens (truncates) the file; throws std::runtime_error when it cannot.
  explicit WavWriter(const std::string& path, int sampleRate = 48000);
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Appends interleaved stereo frames in [-1, 1]; louder samples are clipped.
  void write(const float* samples, int frames);
  // Writes the sizes into the header and closes the file; the destructor does it too.
  void close();
  int64_t framesWritten() const { return frames_; }

 private:
  void writeHeader();

  std::ofstream file_;
  int sampleRate_;
  int64_t frames_ = 0;
};

struct DecodedAudio {
  std::vector<float> mono;  // channels averaged, in [-1, 1]
  int sampleRate = 0;
};

// Reads PCM (8, 16, 24 or 32 bit) or 32-bit float WAV. Returns false with `error` set otherwise.
bool readWav(const std::string& path, DecodedAudio& out, std::string& error);

}  // namespace glowplug
