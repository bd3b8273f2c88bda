/*
 * Lays out and draws a line of text with stb_truetype, using the first listed font that opens and
 * parses. The shared instance loads it once, on first use. Measuring and drawing step through the
 * text with the same advances and kerning, which lets draw() centre a string by its measured
 * width.
 */
#include "tools/assetgen/Text.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"

namespace assetgen {

struct TextPainter::Impl {
  // Points into the bytes of font_ instead of copying them, so font_ must stay unchanged while
  // this is in use.
  stbtt_fontinfo info;
};

namespace {
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

TextPainter& TextPainter::instance() {
  static TextPainter painter;
  return painter;
}

TextPainter::TextPainter() {
  for (const char* f : kFonts) {
    std::ifstream in(f, std::ios::binary);
    if (!in) continue;
    font_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    impl_ = new Impl;
    if (stbtt_InitFont(&impl_->info, reinterpret_cast<const unsigned char*>(font_.data()), 0))
      return;
    delete impl_;
    impl_ = nullptr;
    // ready() looks only at font_, so a file that opened but did not parse must leave it empty.
    font_.clear();
  }
  engine::logWarn("assetgen: no font found; pictures are made without their texts");
}

float TextPainter::width(const std::string& text, float h) const {
  if (!ready()) return 0.0f;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, h), w = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, text[i], &adv, &lsb);
    w += adv * scale;
    if (i + 1 < text.size())
      w += scale * stbtt_GetCodepointKernAdvance(&impl_->info, text[i], text[i + 1]);
  }
  return w;
}

float TextPainter::fit(const std::string& text, float maxWidth, float maxHeight) const {
  float w = width(text, maxHeight);
  // Width grows in proportion to height, so one measurement is enough: 200 pixels wide at height
  // 40 with a limit of 100 gives 20.
  return w > maxWidth && w > 0.0f ? maxHeight * maxWidth / w : maxHeight;
}

void TextPainter::draw(Canvas& cv, const std::string& text, vec2 centre, float h, Rgba colour,
                       Rgba outlineColour, float outlineWidth) const {
  if (!ready()) return;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, h);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  float x = centre.x - width(text, h) * 0.5f;
  // Descent is negative, so this centres the span from ascent to descent: 1900 and -500 at scale
  // 0.01 put the baseline 7 pixels below the centre, with 12 pixels of span either side.
  float baseline = centre.y + (ascent + descent) * 0.5f * scale;
  struct Glyph {
    std::vector<unsigned char> alpha;
    int w, h, x, y;
  };
  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv = 0, lsb = 0, x0, y0, x1, y1;
    stbtt_GetCodepointHMetrics(&impl_->info, text[i], &adv, &lsb);
    stbtt_GetCodepointBitmapBox(&impl_->info, text[i], scale, scale, &x0, &y0, &x1, &y1);
    Glyph g{std::vector<unsigned char>(std::max(0, (x1 - x0) * (y1 - y0))), x1 - x0, y1 - y0,
            static_cast<int>(std::lround(x)) + x0, static_cast<int>(std::lround(baseline)) + y0};
    // A space has an empty box: there is nothing to rasterize, but it still advances x.
    if (!g.alpha.empty())
      stbtt_MakeCodepointBitmap(&impl_->info, g.alpha.data(), g.w, g.h, g.w, scale, scale, text[i]);
    glyphs.push_back(std::move(g));
    x += adv * scale;
    if (i + 1 < text.size())
      x += scale * stbtt_GetCodepointKernAdvance(&impl_->info, text[i], text[i + 1]);
  }
  auto stamp = [&](vec2 offset, Rgba c) {
    for (auto& g : glyphs)
      for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i) {
          float a = g.alpha[j * g.w + i] / 255.0f;
          if (a > 0.0f)
            cv.blendPixel(g.x + i + static_cast<int>(offset.x),
                          g.y + j + static_cast<int>(offset.y), withAlpha(c, c.a * a));
        }
  };
  if (outlineColour.a > 0.0f && outlineWidth > 0.0f) {
    int r = static_cast<int>(std::ceil(outlineWidth));
    // A width of 1.5 rounds up to r = 2, which stamps the text at the 13 offsets within that disc;
    // the fill goes on last, over the middle.
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) stamp(vec2(dx, dy), outlineColour);
  }
  stamp(vec2(0), colour);
}

}  // namespace assetgen
