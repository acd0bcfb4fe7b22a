/*
 * Writes and reads WAV files, with integers put together byte by byte, least significant first.
 * Writing puts down a header with zero sizes, appends samples as they come and goes back at the
 * end to fill in the sizes. Reading loads the whole file, walks its chunks to find the format and
 * the samples, and checks the format before decoding, because the decoder divides by sizes taken
 * from it.
 */
#include "frontend/audio_wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace glowplug {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr int kHeaderBytes = 44;

void put32(std::ofstream& f, uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  f.write(b, 4);
}

void put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  f.write(b, 2);
}

uint32_t get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Format {
  int tag = 0;  // 1 PCM, 3 float, 0xfffe extensible
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

// One sample in [-1, 1] from its little-endian bytes.
float sampleAt(const unsigned char* p, const Format& f) {
  if (f.tag == 3 && f.bits == 32) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes 127 / 128.
      return (static_cast<float>(p[0]) - 128) / 128;
    case 16:
      return static_cast<float>(static_cast<int16_t>(get16(p))) / 32768;
    case 24: {
      // Moving the sample to the top puts its sign bit in place, and the shift back spreads it:
      // bytes 00 00 80 become -8388608, which is -1 after the division.
      const int32_t v = static_cast<int32_t>(get32(p) << 8) >> 8;  // the 4th byte is shifted out
      return static_cast<float>(v) / 8388608;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(get32(p))) / 2147483648.0f;
  }
}

bool decodeData(const std::vector<unsigned char>& data, const Format& f, DecodedAudio& out) {
  const size_t bytes = static_cast<size_t>(f.bits / 8);
  const size_t frameBytes = bytes * static_cast<size_t>(f.channels);
  // A last frame that is cut short is left out: 10 bytes of 16-bit stereo hold 2 whole frames of 4
  // bytes.
  const size_t frames = data.size() / frameBytes;
  out.mono.resize(frames);
  out.sampleRate = f.sampleRate;
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (size_t c = 0; c < static_cast<size_t>(f.channels); ++c) {
      // Copied into four zeroed bytes, so a 24-bit sample reads as a 32-bit one.
      unsigned char s[4] = {0, 0, 0, 0};
      std::memcpy(s, &data[i * frameBytes + c * bytes], bytes);
      sum += sampleAt(s, f);
    }
    out.mono[i] = sum / static_cast<float>(f.channels);
  }
  return true;
}

// Guards `decodeData`: at least 8 bits and one channel keep its frame size above zero, and at most
// 32 bits keep a sample within its four-byte buffer.
bool supported(const Format& f) {
  const bool pcm = (f.tag == 1 || f.tag == 0xfffe) &&
                   (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floating = f.tag == 3 && f.bits == 32;
  return (pcm || floating) && f.channels > 0 && f.sampleRate > 0;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate)
    : file_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
  if (!file_) throw std::runtime_error("cannot write " + path);
  writeHeader();
}

WavWriter::~WavWriter() {
  close();
}

void WavWriter::writeHeader() {
  const auto dataBytes = static_cast<uint32_t>(frames_ * kChannels * kBytesPerSample);
  // The header is 44 bytes on both calls, so the first leaves the file at the place for samples
  // and the second covers only the old header. With 100 frames the data size is 400 and the RIFF
  // size 36 + 400 = 436.
  file_.seekp(0);
  file_.write("RIFF", 4);
  put32(file_, kHeaderBytes - 8 + dataBytes);
  file_.write("WAVEfmt ", 8);
  put32(file_, 16);
  put16(file_, 1);
  put16(file_, kChannels);
  put32(file_, static_cast<uint32_t>(sampleRate_));
  put32(file_, static_cast<uint32_t>(sampleRate_ * kChannels * kBytesPerSample));
  put16(file_, kChannels * kBytesPerSample);
  put16(file_, 8 * kBytesPerSample);
  file_.write("data", 4);
  put32(file_, dataBytes);
}

void WavWriter::write(const float* samples, int frames) {
  std::vector<char> bytes(static_cast<size_t>(frames) * kChannels * kBytesPerSample);
  for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) {
    // Clamping comes before the conversion, as 1.5 * 32767 would not fit 16 bits; the scale maps 1
    // and -1 to 32767 and -32767.
    const float v = std::clamp(samples[i], -1.0f, 1.0f);
    const auto s = static_cast<int16_t>(std::lround(v * 32767));
    bytes[2 * i] = static_cast<char>(s & 0xff);
    bytes[2 * i + 1] = static_cast<char>((s >> 8) & 0xff);
  }
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
}

void WavWriter::close() {
  // A second call does nothing, such as the destructor's after an explicit close.
  if (!file_.is_open()) return;
  writeHeader();
  file_.close();
}

bool readWav(const std::string& path, DecodedAudio& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + " is not a WAV file";
    return false;
  }
  Format format;
  std::vector<unsigned char> data;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = get32(&bytes[at + 4]);
    const size_t body = at + 8;
    // A chunk may claim more bytes than the file holds; only those present are used.
    const size_t end = std::min(bytes.size(), body + size);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && end - body >= 16) {
      format = {get16(&bytes[body]), get16(&bytes[body + 2]),
                static_cast<int>(get32(&bytes[body + 4])), get16(&bytes[body + 14])};
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      data.assign(bytes.begin() + static_cast<long>(body), bytes.begin() + static_cast<long>(end));
    }
    // A chunk at 12 with size 5 has its body at 20, and the next chunk starts at 20 + 5 + 1 = 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!supported(format)) {
    error = path + ": unsupported WAV format";
    return false;
  }
  return decodeData(data, format, out);
}

}  // namespace glowplug
