#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/Material.h"

namespace engine {

// GL textures for CPU pictures, keyed by the picture's identity. A picture is brought up to date at
// most once per frame: a new or resized picture is uploaded whole, a changed one only within its
// dirty rectangle; then its dirty mark is cleared. The texture of a destroyed picture is released
// at the next frame, whichever thread destroyed it.
class TextureCache : private ImageViewer {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Also releases the textures of the pictures destroyed since the last frame.
  void beginFrame();
  // The GL texture for the picture, uploaded as needed; 0 for a null or empty picture.
  unsigned prepare(Image* image);
  // The sampler object for a way of sampling.
  unsigned sampler(const Sampling& sampling);
  // Drops the texture of a picture that is going away.
  void forget(const Image* image);

  uint64_t bytesUploaded() const { return bytesUploaded_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    unsigned texture = 0;
    int width = 0, height = 0;
    uint64_t version = 0;
    uint64_t frame = 0;
  };
  void upload(Entry& entry, Image& image);
  void imageGone(const Image* image) override;

  std::unordered_map<const Image*, Entry> entries_;
  std::mutex goneMutex_;
  std::vector<const Image*> gone_;    // destroyed since the last frame
  std::atomic<bool> anyGone_{false};  // so a frame with nothing gone takes no lock
  unsigned samplers_[4] = {};
  uint64_t frame_ = 1;
  uint64_t bytesUploaded_ = 0;
};

}  // namespace engine
