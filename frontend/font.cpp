#include "frontend/font.h"

#include <stb/stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>

#include "frontend/gl.h"

namespace glowplug {
namespace {

// Glyphs are baked this many pixels from ascent to descent: big titles are drawn from it
// scaled up a little, small labels from its mipmaps.
constexpr float kBakeSize = 64;
// Empty texels around each glyph, so that mipmap levels down to a quarter do not bleed.
constexpr int kPadding = 4;

struct CodeRange {
  char32_t first, last;
};
// Latin with its Western and Central European letters, Cyrillic, typographic punctuation and
// the few signs that turn up in money and addresses; U+FFFD stands in for the rest.
constexpr std::array<CodeRange, 6> kBakedRanges{{{0x20, 0x7E},
                                                 {0xA0, 0x17F},
                                                 {0x400, 0x4FF},
                                                 {0x2010, 0x2027},
                                                 {0x20AC, 0x20AC},
                                                 {0xFFFD, 0xFFFD}}};

std::vector<unsigned char> readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw gl::FrontendError("cannot open the font " + file);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (data.empty()) throw gl::FrontendError("the font " + file + " is empty");
  return data;
}

// How many continuation bytes follow a lead byte and the bits the lead contributes; 0 for a
// byte that cannot start a sequence.
int sequenceLength(unsigned char lead, char32_t& bits) {
  struct Lead {
    unsigned char mask, pattern;
    int length;
  };
  constexpr std::array<Lead, 4> kLeads{
      {{0x80, 0x00, 1}, {0xE0, 0xC0, 2}, {0xF0, 0xE0, 3}, {0xF8, 0xF0, 4}}};
  for (const Lead& l : kLeads) {
    if ((lead & l.mask) != l.pattern) continue;
    bits = lead & static_cast<unsigned char>(~l.mask);
    return l.length;
  }
  return 0;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const int length = sequenceLength(static_cast<unsigned char>(text[i]), code);
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (byte & 0xC0) == 0x80;
      code = (code << 6) | (byte & 0x3F);
    }
    if (valid && (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    out.push_back(valid ? code : U'\uFFFD');
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return out;
}

Font::Font(const std::string& fontFile) {
  const std::vector<unsigned char> data = readFile(fontFile);
  if (stbtt_GetFontOffsetForIndex(data.data(), 0) < 0) {
    throw gl::FrontendError(fontFile + " is not a TrueType font");
  }
  readMetrics(data);
  bake(data);
  replacement_ = glyphs_.at(0xFFFD);
}

void Font::readMetrics(const std::vector<unsigned char>& fontData) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
    throw gl::FrontendError("the font's tables cannot be read");
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float em = static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) / em;
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) / em;
}

void Font::bake(const std::vector<unsigned char>& fontData) {
  std::vector<std::vector<stbtt_packedchar>> packed(kBakedRanges.size());
  std::vector<stbtt_pack_range> ranges(kBakedRanges.size());
  for (size_t r = 0; r < kBakedRanges.size(); ++r) {
    packed[r].resize(kBakedRanges[r].last - kBakedRanges[r].first + 1);
    ranges[r] = {};
    ranges[r].font_size = kBakeSize;
    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kBakedRanges[r].first);
    ranges[r].num_chars = static_cast<int>(packed[r].size());
    ranges[r].chardata_for_range = packed[r].data();
  }
  // The smaller atlas holds the baked set; the larger one is there for a font with wider glyphs.
  bool baked = false;
  for (const int height : {1024, 2048}) {
    atlasWidth_ = 2048;
    atlasHeight_ = height;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, atlas_.data(), atlasWidth_, atlasHeight_, 0, kPadding,
                         nullptr)) {
      throw gl::FrontendError("cannot start baking the font");
    }
    baked = stbtt_PackFontRanges(&context, fontData.data(), 0, ranges.data(),
                                 static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&context);
    if (baked) break;
  }
  if (!baked) throw gl::FrontendError("the font's glyphs do not fit its atlas");

  const float w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
  for (size_t r = 0; r < kBakedRanges.size(); ++r) {
    for (size_t i = 0; i < packed[r].size(); ++i) {
      const stbtt_packedchar& p = packed[r][i];
      Glyph g;
      g.left = p.xoff / kBakeSize;
      g.right = p.xoff2 / kBakeSize;
      g.top = -p.yoff / kBakeSize;
      g.bottom = -p.yoff2 / kBakeSize;
      g.u0 = p.x0 / w;
      g.v0 = p.y0 / h;
      g.u1 = p.x1 / w;
      g.v1 = p.y1 / h;
      g.advance = p.xadvance / kBakeSize;
      glyphs_[kBakedRanges[r].first + static_cast<char32_t>(i)] = g;
    }
  }
}

const Font::Glyph& Font::glyph(char32_t codePoint) const {
  const auto it = glyphs_.find(codePoint);
  return it == glyphs_.end() ? replacement_ : it->second;
}

float Font::width(std::u32string_view text) const {
  float sum = 0;
  for (const char32_t c : text) sum += glyph(c).advance;
  return sum;
}

}  // namespace glowplug
