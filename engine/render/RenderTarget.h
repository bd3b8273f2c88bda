#pragma once

#include <memory>

#include "engine/image/Image.h"

namespace engine {

// An off-screen colour + depth surface a camera can draw into, read back as a picture.
class RenderTarget {
 public:
  // Nothing when the GL cannot make a complete framebuffer of that size (logged).
  static std::unique_ptr<RenderTarget> create(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return fbo_; }
  // What was drawn, top row first.
  Image read() const;

 private:
  RenderTarget(int w, int h) : width_(w), height_(h) {}
  int width_, height_;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
