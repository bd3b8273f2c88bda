#pragma once

#include <string>

#include "tools/assetgen/Paint2D.h"

namespace assetgen {

// Text drawn with a TrueType font from the system's font folder. Without the font nothing is
// drawn (logged once), so the pack still builds.
class TextPainter {
 public:
  static TextPainter& instance();
  bool ready() const { return !font_.empty(); }
  float width(const std::string& text, float pixelHeight) const;
  // Draws ASCII `text` with its baseline-centre box at `centre`; an outline of `outlineWidth`
  // pixels goes under it when the outline colour has alpha.
  void draw(Canvas& cv, const std::string& text, vec2 centre, float pixelHeight, Rgba colour,
            Rgba outlineColour = {0, 0, 0, 0}, float outlineWidth = 0.0f) const;
  // The largest height up to `maxHeight` at which the text fits `maxWidth`.
  float fit(const std::string& text, float maxWidth, float maxHeight) const;

 private:
  TextPainter();
  std::string font_;  // the font file's bytes
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace assetgen
