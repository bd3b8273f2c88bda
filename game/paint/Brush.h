#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/image/Image.h"
#include "game/paint/PaintSurface.h"

namespace game {

// A brush picture stretched over one stamp rectangle: bilinear samples at texel centres,
// premultiplied by their alpha, with the span of each row that has any coverage and the run in it
// that is solid opaque white (a stamp there is the plain colour, whatever lies below).
struct BrushCoverage {
  struct Span {
    int begin = 0, end = 0;            // covered columns [begin, end)
    int solidBegin = 0, solidEnd = 0;  // opaque white columns, inside the span
  };
  int width = 0, height = 0;
  // Premultiplied, row-major, with a few zero texels of slack after the last row so that a vector
  // may read past a row's end.
  std::vector<engine::Color32> texels;
  std::vector<Span> rows;

  // The texels of `window` (relative to the rectangle's covered texels) of `shape` drawn over `r`.
  static BrushCoverage resample(const engine::Image& shape, const StampRect& r,
                                const engine::PixelRect& window);
};

// One stamp of a batch: the texel it is centred on and its colour.
struct StampAt {
  int x = 0, y = 0;
  Rgba colour{1.0f};
};

// A brush shape ready for stamping. Tinting is a per-stamp colour factor applied while compositing,
// and the stretched, premultiplied shape is kept per scale, so a stamp costs one pass over the
// texels it covers whatever the colour.
class Brush {
 public:
  Brush() = default;
  // The shape is content that outlives the brush; a changed picture (its version) is noticed.
  explicit Brush(const engine::Image* shape) : shape_(shape) {}

  const engine::Image* shape() const { return shape_; }

  // Stamps the shape tinted by colour centred on texel (x, y) at scale; returns the texels written.
  engine::PixelRect stamp(engine::Image& target, int x, int y, float scale, const Rgba& colour);
  // The shape stretched over r, tinted and composited; returns the texels written.
  engine::PixelRect draw(engine::Image& target, const StampRect& r, const Rgba& colour);
  // The stamps in order at one scale, leaving exactly the texels stamping them one by one leaves;
  // work on texels that a later stamp replaces outright is skipped. Returns the texels written.
  engine::PixelRect stampAll(engine::Image& target, std::span<const StampAt> stamps, float scale);

  // Bytes held for batches: per block of 8 surface texels, the last stamp of a batch replacing it.
  size_t scratchBytes() const { return lastCover_.capacity() * sizeof(uint16_t); }

 private:
  struct Cached {
    float width = 0, height = 0;
    uint64_t version = 0;
    BrushCoverage coverage;
  };
  const BrushCoverage& coverageFor(const StampRect& r);
  engine::PixelRect stampBatch(engine::Image& target, std::span<const StampAt> stamps, float scale);

  const engine::Image* shape_ = nullptr;
  std::vector<Cached> cache_;  // newest last, a few scales at most
  std::vector<uint16_t> lastCover_;
};

// Composites `coverage` (whose texel (0, 0) lands on target texel (x0, y0)) tinted by colour over
// target, inside `clip`.
void compositeCoverage(engine::Image& target, const BrushCoverage& coverage, int x0, int y0,
                       const engine::PixelRect& clip, const Rgba& colour);

}  // namespace game
