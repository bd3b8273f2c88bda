#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Image.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;
};

// One glyph placed by layout: where it goes relative to the text box's top left, and where its
// coverage sits in the atlas.
struct PlacedGlyph {
  glm::vec2 topLeft{0.0f};
  glm::vec2 size{0.0f};
  PixelRect atlasRect;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// A font face with fallbacks: a character missing from the first face is taken from the first
// fallback that has it. Glyphs are rasterised once per pixel size into an atlas picture (white,
// coverage in alpha) that grows as needed; the renderer uploads its dirty part like any picture.
class Font {
 public:
  // Nothing when the first file cannot be read as a font (logged); unreadable fallbacks are
  // logged and skipped.
  static std::unique_ptr<Font> load(const std::vector<std::string>& paths);
  // DejaVu Sans, falling back to WenQuanYi Micro Hei for Chinese.
  static std::unique_ptr<Font> loadDefault();
  ~Font();

  // Lines break at '\n'; height is the number of lines times the line height.
  TextSize measure(std::string_view utf8, float pixelSize);
  float lineHeight(float pixelSize) const;
  // Glyphs of the text laid out in a box of the given width, lines aligned within it.
  std::vector<PlacedGlyph> layout(std::string_view utf8, float pixelSize, TextAlign align,
                                  float boxWidth);
  // True when some face has a glyph for the character.
  bool hasGlyph(char32_t c) const;

  Image& atlas() { return atlas_; }

 private:
  struct Face;
  struct Glyph {
    PixelRect rect;       // in the atlas; empty for blank glyphs
    glm::vec2 offset{0};  // from the pen on the baseline to the bitmap's top left
    float advance = 0.0f;
  };
  Font() = default;
  const Glyph& glyph(char32_t c, int pixelSize);
  bool reserve(int w, int h, PixelRect& out);
  float lineWidth(const std::u32string& line, int pixelSize);

  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  Image atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
