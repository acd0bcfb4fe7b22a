// Text as the labels need it: UTF-8 from scene data and scripts, the letters of the region's
// names, and a size chosen so the text fills its rectangle without leaving it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/font.h"
#include "frontend/gl.h"
#include "frontend/ui_text_layout.h"

namespace glowplug {
namespace {

// Loaded on the first call and kept until the process ends, so the tests here share one font and
// may hold references to its glyphs.
const Font& font() {
  static const Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

// Compares the glyphs' u and v values exactly and ignores the advance, which is enough to tell
// whether a code point ended up with the replacement box.
bool sameGlyph(const Font::Glyph& a, const Font::Glyph& b) {
  return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

TEST(UiFont, DecodesUtf8AndReplacesWhatIsMalformed) {
  EXPECT_EQ(decodeUtf8("Łódź"), U"Łódź");
  EXPECT_EQ(decodeUtf8("Київ"), U"Київ");
  // Four bytes make one code point: 0x1F << 12, 0x1A << 6 and 0x15 add up to 0x1F695.
  EXPECT_EQ(decodeUtf8("\xf0\x9f\x9a\x95"), U"\U0001F695");
  // The literal is split because a hex escape takes in every hex digit that follows, and the b
  // would become part of it.
  EXPECT_EQ(decodeUtf8("a\xff"
                       "b"),
            U"a\uFFFDb");
  EXPECT_EQ(decodeUtf8("\xc3"), U"\uFFFD");                      // cut short at the end
  EXPECT_EQ(decodeUtf8("\xc3("), U"\uFFFD(");                    // a continuation missing
  // The bits would give 0xD800, which UTF-8 forbids; each of the three bytes becomes its own
  // U+FFFD.
  EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a lone surrogate
  EXPECT_EQ(decodeUtf8(""), U"");
}

TEST(UiFont, BakesTheRegionsLettersAndShowsABoxForOthers) {
  const Font::Glyph& box = font().glyph(0xFFFD);
  for (const char32_t c : std::u32string(U"AzÄöüßŁłŚśŹźŻżČčŠšŽžŘřŐőĂăȚЖжЇїЁё€–…")) {
    if (c == U'Ț') continue;  // Latin Extended-B, outside the baked set
    const Font::Glyph& g = font().glyph(c);
    EXPECT_GT(g.advance, 0.2f) << static_cast<uint32_t>(c);
    EXPECT_FALSE(sameGlyph(g, box)) << static_cast<uint32_t>(c);
  }
  EXPECT_TRUE(sameGlyph(font().glyph(U'中'), box));
  EXPECT_TRUE(sameGlyph(font().glyph(0x1F695), box));
  EXPECT_GT(font().width(U"Taxi"), font().width(U"Tax"));
}

TEST(UiFont, ACorruptOrMissingFontIsAFrontendError) {
  EXPECT_THROW(Font("/nonexistent/font.ttf"), gl::FrontendError);
  EXPECT_THROW(Font(GLOWPLUG_SOURCE_DIR "/README.md"), gl::FrontendError);
}

struct FitCase {
  const char* name;
  std::u32string text;
  float width, height;
};

class UiTextFit : public testing::TestWithParam<FitCase> {};

TEST_P(UiTextFit, StaysInsideItsRectangle) {
  const FitCase& c = GetParam();
  const TextLayout layout = fitText(font(), c.text, c.width, c.height);
  ASSERT_FALSE(layout.lines.empty());
  EXPECT_LE(layout.size, kMaxTextSize);
  // width() measures at size 1, so the chosen size scales it to pixels.
  for (const auto& line : layout.lines) EXPECT_LE(font().width(line) * layout.size, c.width);
  const float lines = static_cast<float>(layout.lines.size());
  // n lines take n - 1 line steps plus one full text size, so four lines need (3 * lineHeight + 1)
  // * size. The factor 1.0001 absorbs float rounding.
  EXPECT_LE(((lines - 1) * font().lineHeight() + 1) * layout.size, c.height * 1.0001f);
}

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UiTextFit,
    testing::Values(FitCase{"Word", U"Taxi", 300, 80}, FitCase{"Tall", U"glowplug", 600, 400},
                    FitCase{"Subtitle",
                            U"Good evening! Take me to the railway station, please, and hurry: "
                            U"my train leaves in ten minutes.",
                            1200, 60},
                    FitCase{"Narrow", U"Balance 1 250,50 €", 90, 200},
                    FitCase{"Lines", U"One\nTwo\nThree\nFour", 400, 100},
                    FitCase{"Endless", std::u32string(5000, U'W'), 200, 40},
                    FitCase{"Tiny", U"Loading...", 30, 6}),
    caseName<FitCase>);

TEST(UiTextFit, AShortTextFillsItsHeightUpToTheLargestSize) {
  EXPECT_NEAR(fitText(font(), U"Taxi", 600, 60).size, 60, 60 * 0.07);
  EXPECT_EQ(fitText(font(), U"Taxi", 1200, 400).size, kMaxTextSize);
  // A wide text in a low box is limited by the width instead.
  const TextLayout wide = fitText(font(), U"Welcome to the town", 300, 40);
  EXPECT_EQ(wide.lines.size(), 1u);
  EXPECT_GT(font().width(wide.lines[0]) * wide.size, 300 * 0.9);
}

TEST(UiTextFit, ALongSubtitleWrapsRatherThanShrinking) {
  const std::u32string subtitle =
      U"Good evening! Take me to the railway station, please, and hurry: my train leaves in ten "
      U"minutes and I still have to buy a ticket.";
  const TextLayout layout = fitText(font(), subtitle, 1200, 60);
  EXPECT_GE(layout.lines.size(), 2u);
  // The size at which the unwrapped subtitle would just span 1200 pixels; the wrapped one has to
  // beat it by 30%.
  const float oneLineSize = 1200 / font().width(subtitle);
  EXPECT_GT(layout.size, oneLineSize * 1.3f);
  std::u32string joined;
  // Wrapping consumes the space at each break, so single spaces between the lines restore the
  // sentence.
  for (const auto& line : layout.lines) joined += (joined.empty() ? U"" : U" ") + line;
  EXPECT_EQ(joined, subtitle);  // every word kept, in order
}

TEST(UiTextFit, KeepsLineBreaksAndDropsOnlyWhatCannotFit) {
  EXPECT_EQ(fitText(font(), U"Fare\npaid", 400, 200).lines,
            (std::vector<std::u32string>{U"Fare", U"paid"}));
  // 5000 letters do not fit 200 x 40 even at kMinTextSize, so the size stops there and the surplus
  // is cut, leaving fewer than five lines.
  const TextLayout endless = fitText(font(), std::u32string(5000, U'W'), 200, 40);
  EXPECT_EQ(endless.size, kMinTextSize);
  EXPECT_LT(endless.lines.size(), 5u);
  // An empty text and a box without width both give a layout with no lines at all, so lines[0]
  // must not be read unchecked.
  EXPECT_TRUE(fitText(font(), U"", 200, 40).lines.empty());
  EXPECT_TRUE(fitText(font(), U"Taxi", 0, 40).lines.empty());
}

}  // namespace
}  // namespace glowplug
