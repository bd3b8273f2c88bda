#pragma once

#include "engine/image/Image.h"

namespace engine {

// A picture cut from an image: the part of the texture it shows and its pivot in 0..1.
struct Sprite {
  const Image* texture = nullptr;
  PixelRect rect;
  float pivotX = 0.5f, pivotY = 0.5f;

  static Sprite whole(const Image& image) { return {&image, {0, 0, image.width(), image.height()}}; }
};

}  // namespace engine
