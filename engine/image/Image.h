#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/Version.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The union of two rectangles; an empty side is ignored.
PixelRect unite(const PixelRect& a, const PixelRect& b);
// The part of r inside a w x h picture.
PixelRect clipTo(const PixelRect& r, int w, int h);

class Image;

// Something made from pictures that must go with them (a GPU texture). A held picture tells every
// viewer when it is destroyed, on the thread that destroys it.
class ImageViewer {
 public:
  virtual void imageGone(const Image* image) = 0;

 protected:
  ~ImageViewer() = default;
};
void addImageViewer(ImageViewer* viewer);
// After it returns the viewer hears of no more pictures.
void removeImageViewer(ImageViewer* viewer);

// A CPU picture: 8-bit RGBA, rows top-down. Writers mark what they changed; the renderer uploads
// only the dirty rectangle, once per frame, and then clears it. version() grows on every change so
// that a viewer can tell a picture was touched without comparing pixels. A moved-from picture is
// empty (0x0).
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {});
  // A copy is a picture of its own: no viewer holds it yet.
  Image(const Image& other);
  Image(Image&& other) noexcept;
  // Assigning keeps the viewers of this picture, which see its new version.
  Image& operator=(const Image& other);
  Image& operator=(Image&& other) noexcept;
  ~Image();

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  Color32* data() { return pixels_.data(); }
  const Color32* data() const { return pixels_.data(); }
  Color32* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Color32* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // Top-down access; out-of-range reads give transparent black, writes are ignored.
  Color32 get(int x, int y) const;
  void set(int x, int y, Color32 c);
  // Bottom-row-first access, for code that reads pictures the other way up.
  Color32 getBottomUp(int x, int y) const { return get(x, height_ - 1 - y); }

  void fill(Color32 c);
  void markDirty(const PixelRect& r);
  void markAllDirty() { markDirty({0, 0, width_, height_}); }
  std::optional<PixelRect> dirty() const { return dirty_; }
  void clearDirty() { dirty_.reset(); }
  uint64_t version() const { return version_; }

  size_t byteSize() const { return pixels_.size() * sizeof(Color32); }

  // A viewer keeps something made from this picture: the viewers hear when it is destroyed.
  void markHeld() const { held_ = true; }

 private:
  void take(Image& other);

  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
  std::optional<PixelRect> dirty_;
  uint64_t version_ = nextVersion();
  mutable bool held_ = false;
};

}  // namespace engine
