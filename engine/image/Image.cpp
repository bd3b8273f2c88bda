#include "engine/image/Image.h"

#include <algorithm>

namespace engine {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect clipTo(const PixelRect& r, int w, int h) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Image::Image(int width, int height, Color32 fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {
  markAllDirty();
}

Color32 Image::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
  markDirty({x, y, 1, 1});
}

void Image::fill(Color32 c) {
  std::fill(pixels_.begin(), pixels_.end(), c);
  markAllDirty();
}

void Image::markDirty(const PixelRect& r) {
  PixelRect c = clipTo(r, width_, height_);
  if (c.empty()) return;
  dirty_ = dirty_ ? unite(*dirty_, c) : c;
  version_ = nextVersion();
}

}  // namespace engine
