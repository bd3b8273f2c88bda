/*
 * Turns UTF-8 text into glyph rectangles placed over one shared atlas picture. Measuring and
 * layout both decode the text, split it into lines and ask the glyph cache for each character; a
 * miss picks a face, reserves atlas room and rasterises the coverage, so measuring fills the atlas
 * too. Sizes are rounded to whole pixels before lookup and scaling, which keeps metrics and
 * bitmaps in step. Line metrics come from the first face alone, so they need a font that has
 * loaded at least one.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
// A blank column and row after each glyph, so filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPadding = 1;

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole pixel size used for cache keys and scales: 15.5 gives 16, and anything smaller than 1
// gives 1.
int pixelKey(float size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

// Splits at '\n'.
std::vector<std::u32string> lines(const std::u32string& text) {
  // Starting with one line makes empty text count as one line, and a trailing '\n' adds an empty
  // one.
  std::vector<std::u32string> out(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    // The mask keeps the lead's payload bits, and each continuation byte adds six more: E4 B8 AD
    // gives 4, then 0x138, then 0x4E2D.
    char32_t c = extra <= 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // After a malformed sequence only one byte is skipped, so a valid character starting right
    // behind it is still read.
    i += ok ? 1 + extra : 1;
  }
  return out;
}

struct Font::Face {
  // The font info points into these bytes, so they must stay unchanged for as long as the face is
  // used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

std::unique_ptr<Font> Font::load(const std::vector<std::string>& paths) {
  std::unique_ptr<Font> font(new Font());
  for (const std::string& path : paths) {
    auto face = std::make_unique<Face>();
    face->bytes = readFile(path);
    int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
      logError("font: cannot read '{}' as a font", path);
      // The list is still empty only until a first face has loaded, so a bad first path fails the
      // load while a bad later one is skipped.
      if (font->faces_.empty()) return nullptr;
      continue;
    }
    font->faces_.push_back(std::move(face));
  }
  if (font->faces_.empty()) {
    logError("font: no font file given");
    return nullptr;
  }
  font->atlas_ = Image(kAtlasWidth, kAtlasStartHeight, Color32{255, 255, 255, 0});
  return font;
}

std::unique_ptr<Font> Font::loadDefault() {
  return load({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
               "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
}

// Defined here because Face is a complete type only in this file, and destroying the face list
// needs that.
Font::~Font() = default;

bool Font::hasGlyph(char32_t c) const {
  return std::any_of(faces_.begin(), faces_.end(), [c](const auto& f) {
    return stbtt_FindGlyphIndex(&f->info, static_cast<int>(c)) != 0;
  });
}

float Font::lineHeight(float pixelSize) const {
  const stbtt_fontinfo& info = faces_.front()->info;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Descent is negative below the baseline, so subtracting it adds to the height. With no line gap
  // the result equals the rounded pixel size.
  return static_cast<float>(ascent - descent + gap) *
         stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelKey(pixelSize)));
}

// Shelf packing: glyphs fill rows left to right; a full atlas doubles its height.
bool Font::reserve(int w, int h, PixelRect& out) {
  if (w + kPadding > atlas_.width()) return false;
  if (shelfX_ + w + kPadding > atlas_.width()) {
    // The next shelf starts below the tallest glyph of the current one, padding included.
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + kPadding > atlas_.height()) {
    if (atlas_.height() * 2 > kAtlasMaxHeight) return false;
    // The width stays the same, so a flat copy keeps every pixel at its coordinates and rectangles
    // handed out earlier remain valid. Heights go 512, 1024, 2048, 4096, after which reserving
    // fails.
    Image grown(atlas_.width(), atlas_.height() * 2, Color32{255, 255, 255, 0});
    std::copy(atlas_.data(), atlas_.data() + atlas_.width() * atlas_.height(), grown.data());
    atlas_ = std::move(grown);
  }
  out = {shelfX_, shelfY_, w, h};
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

// Glyphs without a bitmap are cached as well, so a full atlas is logged once per character and
// size. The returned reference survives later insertions because std::map does not move its
// elements.
const Font::Glyph& Font::glyph(char32_t c, int pixelSize) {
  auto key = std::make_pair(c, pixelSize);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;

  // The first face that has the character; the first face's "missing" box otherwise.
  const Face* face = faces_.front().get();
  int index = 0;
  for (const auto& f : faces_) {
    int i = stbtt_FindGlyphIndex(&f->info, static_cast<int>(c));
    if (i != 0) {
      face = f.get();
      index = i;
      break;
    }
  }
  float scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(pixelSize));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);

  Glyph g;
  g.advance = static_cast<float>(advance) * scale;
  // The box is relative to the pen with y growing downwards, so y0 is negative for a glyph rising
  // above the baseline.
  g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    PixelRect rect;
    if (reserve(w, h, rect)) {
      std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
      stbtt_MakeGlyphBitmap(&face->info, coverage.data(), w, h, w, scale, scale, index);
      for (int y = 0; y < h; ++y) {
        Color32* row = atlas_.row(rect.y + y) + rect.x;
        for (int x = 0; x < w; ++x) row[x] = {255, 255, 255, coverage[y * w + x]};
      }
      atlas_.markDirty(rect);
      g.rect = rect;
    } else {
      logError("font: glyph atlas full; U+{:04X} at {} px not drawn", static_cast<uint32_t>(c),
               pixelSize);
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

float Font::lineWidth(const std::u32string& line, int pixelSize) {
  float width = 0.0f;
  for (char32_t c : line) width += glyph(c, pixelSize).advance;
  return width;
}

TextSize Font::measure(std::string_view utf8, float pixelSize) {
  int px = pixelKey(pixelSize);
  std::vector<std::u32string> all = lines(decodeUtf8(utf8));
  TextSize size;
  for (const auto& line : all) size.width = std::max(size.width, lineWidth(line, px));
  size.height = static_cast<float>(all.size()) * lineHeight(pixelSize);
  return size;
}

std::vector<PlacedGlyph> Font::layout(std::string_view utf8, float pixelSize, TextAlign align,
                                      float boxWidth) {
  int px = pixelKey(pixelSize);
  const stbtt_fontinfo& info = faces_.front()->info;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float baseline =
      static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
  float step = lineHeight(pixelSize);
  // The share of the free width put left of the line: a 120 pixel line in a 200 pixel box starts
  // at 0, 40 or 80. A line wider than the box starts at a negative x unless left aligned.
  float alignFactor = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? 0.5f : 1.0f;

  std::vector<PlacedGlyph> placed;
  float y = baseline;
  for (const auto& line : lines(decodeUtf8(utf8))) {
    float pen = (boxWidth - lineWidth(line, px)) * alignFactor;
    for (char32_t c : line) {
      const Glyph& g = glyph(c, px);
      if (!g.rect.empty()) {
        // Only the placed corner is rounded, to land on whole pixels; the pen keeps its fraction
        // so rounding errors do not add up along the line.
        placed.push_back({{std::round(pen + g.offset.x), std::round(y + g.offset.y)},
                          {static_cast<float>(g.rect.w), static_cast<float>(g.rect.h)},
                          g.rect});
      }
      pen += g.advance;
    }
    y += step;
  }
  return placed;
}

}  // namespace engine
