/*
 * Stores pixels with a dirty rectangle and a version, and tells registered viewers when a held
 * picture is destroyed. set() and fill() report their changes through markDirty(), which clips,
 * merges and takes a new version; code that writes through data() or row() has to call it itself.
 */
#include "engine/image/Image.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Viewers {
  std::mutex mutex;
  std::vector<ImageViewer*> list;
};

// Never destroyed: pictures held in statics go after every other static.
Viewers& viewers() {
  static auto* v = new Viewers;
  return *v;
}

}  // namespace

void addImageViewer(ImageViewer* viewer) {
  std::lock_guard lock(viewers().mutex);
  viewers().list.push_back(viewer);
}

void removeImageViewer(ImageViewer* viewer) {
  std::lock_guard lock(viewers().mutex);
  std::erase(viewers().list, viewer);
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  // The result is the enclosing box, which can cover untouched pixels: {0,0,2,2} and {5,1,1,1}
  // give {0,0,6,2}.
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

Image::Image(const Image& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      dirty_(other.dirty_),
      version_(other.version_) {}

Image::Image(Image&& other) noexcept {
  take(other);
}

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  dirty_ = other.dirty_;
  version_ = other.version_;
  return *this;
}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) take(other);
  return *this;
}

Image::~Image() {
  // A picture that was never held skips the lock.
  if (!held_) return;
  Viewers& v = viewers();
  std::lock_guard lock(v.mutex);
  // The mutex is held during these calls and is not recursive, so imageGone() must not add or
  // remove viewers.
  for (ImageViewer* viewer : v.list) viewer->imageGone(this);
}

// held_ stays with each object, because viewers know a picture by its address. The emptied source
// gets a fresh version, so its own viewers notice the change.
void Image::take(Image& other) {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::exchange(other.pixels_, {});
  dirty_ = std::exchange(other.dirty_, std::nullopt);
  version_ = std::exchange(other.version_, nextVersion());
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
  // A rectangle wholly outside the picture leaves the version as it was.
  if (c.empty()) return;
  dirty_ = dirty_ ? unite(*dirty_, c) : c;
  version_ = nextVersion();
}

}  // namespace engine
