// One TrueType font baked once into a single-channel glyph atlas, with the metrics the UI needs
// to measure, wrap and place text. Sizes are in "em": 1 em is the font's ascent-to-descent
// height, so a glyph box of a label drawn at 40 pixels is its em box times 40.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glowplug {

// Decodes UTF-8; malformed bytes become U+FFFD, so any text from scene data or scripts draws.
std::u32string decodeUtf8(std::string_view text);

class Font {
 public:
  // Where a glyph sits relative to the pen on the baseline (em, y up) and where it is in the
  // atlas (0..1 texture coordinates, v down from the atlas's first row).
  struct Glyph {
    float left = 0, top = 0, right = 0, bottom = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
  };

  // Reads and bakes `fontFile`. Throws gl::FrontendError when it cannot be read or baked.
  explicit Font(const std::string& fontFile);

  // The glyph of `codePoint`, or the replacement box for code points that were not baked.
  const Glyph& glyph(char32_t codePoint) const;
  float width(std::u32string_view text) const;  // em

  float ascent() const { return ascent_; }          // em above the baseline
  float lineHeight() const { return lineHeight_; }  // em from one baseline to the next

  const std::vector<unsigned char>& atlas() const { return atlas_; }
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }

 private:
  void bake(const std::vector<unsigned char>& fontData);
  void readMetrics(const std::vector<unsigned char>& fontData);

  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph replacement_;
  float ascent_ = 0, lineHeight_ = 1;
  std::vector<unsigned char> atlas_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
};

}  // namespace glowplug
