/*
 * Checks text from bytes to pixels: UTF-8 decoding, then measuring, layout and the glyph atlas of
 * a Font. A layout call rasterises glyphs it has not met into the atlas image and returns one
 * placed rectangle per visible glyph. The atlas records a dirty rectangle for new pixels, and the
 * tests use that to see whether work was repeated. Sizes depend on the installed fonts, so most
 * checks compare measurements with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Malformed bytes become U+FFFD one at a time, so the two bytes left of a cut three-byte character
// give two. A valid byte after a broken start is kept: 0xC3 followed by "x" gives U+FFFD and then
// x.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", U"\u4F60\u597D"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xE4\xBD", U"\uFFFD\uFFFD"},  // cut short
      {"\xFFx", U"\uFFFDx"},
      {"\xC3x", U"\uFFFDx"},  // continuation missing
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::loadDefault();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use font without
    // a check.
    ASSERT_NE(font, nullptr);
  }
  // Bounds of the atlas pixels with coverage inside a glyph's rectangle.
  static int inkCount(const Image& atlas, const PixelRect& r) {
    // Counts the pixels with alpha above 128; each comparison adds 0 or 1.
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += atlas.get(x, y).a > 128;
    return n;
  }
  std::unique_ptr<Font> font;
};

TEST_F(FontTest, MissingFirstFileIsNothingAndBadFallbackIsSkipped) {
  EXPECT_EQ(Font::load({"/nonexistent/font.ttf"}), nullptr);
  // The first file must load, but a fallback that cannot be opened is only passed over. The font
  // still works and simply lacks the Chinese glyph.
  auto f = Font::load({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/nonexistent.ttc"});
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->hasGlyph(U'\u4F60'));
}

TEST_F(FontTest, ChineseComesFromTheFallbackWithInk) {
  EXPECT_TRUE(font->hasGlyph(U'A'));
  EXPECT_TRUE(font->hasGlyph(U'\u4F60'));
  auto glyphs = font->layout("\xE4\xBD\xA0\xE5\xA5\xBD", 32.0f, TextAlign::Left, 0.0f);
  ASSERT_EQ(glyphs.size(), 2u);
  for (const auto& g : glyphs) EXPECT_GT(inkCount(font->atlas(), g.atlasRect), 20);
  EXPECT_GT(font->measure("\xE4\xBD\xA0\xE5\xA5\xBD", 32.0f).width, 40.0f);
}

TEST_F(FontTest, MeasureGrowsWithTextAndLines) {
  TextSize one = font->measure("Hello", 20.0f);
  TextSize longer = font->measure("Hello world", 20.0f);
  TextSize twoLines = font->measure("Hello\nworld!", 20.0f);
  EXPECT_GT(one.width, 20.0f);
  EXPECT_GT(longer.width, one.width);
  EXPECT_FLOAT_EQ(one.height, font->lineHeight(20.0f));
  EXPECT_FLOAT_EQ(twoLines.height, 2.0f * font->lineHeight(20.0f));
  EXPECT_EQ(font->measure("", 20.0f).width, 0.0f);
  // Twice the size should be about twice as wide; 1.8 leaves room for rounding of the advances.
  EXPECT_GT(font->measure("Hello", 40.0f).width, one.width * 1.8f);
}

TEST_F(FontTest, AlignmentPlacesLinesInTheBox) {
  // The expected shift is the spare width of the 200-unit box: none of it for left, half for
  // centre, all for right.
  float width = font->measure("Hi", 24.0f).width;
  struct Case {
    TextAlign align;
    float shift;
  } cases[] = {{TextAlign::Left, 0.0f},
               {TextAlign::Center, (200.0f - width) / 2},
               {TextAlign::Right, 200.0f - width}};
  // A glyph need not start exactly at the pen position, so shifts are measured from the
  // left-aligned glyph and not from 0.
  float leftX = font->layout("Hi", 24.0f, TextAlign::Left, 200.0f).front().topLeft.x;
  for (const auto& c : cases) {
    auto glyphs = font->layout("Hi", 24.0f, c.align, 200.0f);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs.front().topLeft.x - leftX, c.shift, 1.0f);
  }
}

TEST_F(FontTest, GlyphsAreRasterisedOnceAndMarkTheAtlas) {
  // Forgets earlier changes, so the dirty rectangle read next belongs to the new glyph alone.
  font->atlas().clearDirty();
  font->layout("Q", 30.0f, TextAlign::Left, 0.0f);
  auto dirty = font->atlas().dirty();
  ASSERT_TRUE(dirty.has_value());
  font->atlas().clearDirty();
  auto again = font->layout("Q", 30.0f, TextAlign::Left, 0.0f);
  EXPECT_FALSE(font->atlas().dirty().has_value());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].atlasRect.x, dirty->x);
  // Spaces advance but place no glyph; a second line starts one line lower.
  auto lines = font->layout("a b\nc", 30.0f, TextAlign::Left, 0.0f);
  // Three glyphs for a, b and c: neither the space nor the line break yields one.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GT(lines[1].topLeft.x, lines[0].topLeft.x + lines[0].size.x);
  EXPECT_NEAR(lines[2].topLeft.y - lines[0].topLeft.y, font->lineHeight(30.0f), 3.0f);
}

TEST_F(FontTest, AtlasGrowsWhenFull) {
  // Noted before the layout, since growth shows as a taller atlas.
  int height = font->atlas().height();
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {
    // Encodes the character as three UTF-8 bytes, the form for U+0800 to U+FFFF. U+4E00 becomes E4
    // B8 80.
    many += static_cast<char>(0xE0 | (c >> 12));
    many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (c & 0x3F));
  }
  auto glyphs = font->layout(many, 48.0f, TextAlign::Left, 0.0f);
  EXPECT_GT(font->atlas().height(), height);
  ASSERT_FALSE(glyphs.empty());
  // The first glyph's pixels survived the growth.
  EXPECT_GT(inkCount(font->atlas(), glyphs.front().atlasRect), 20);
}

}  // namespace
}  // namespace engine
