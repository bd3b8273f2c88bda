#include "engine/render/TextureCache.h"

#include "engine/render/GlUtil.h"

namespace engine {
namespace {

int samplerIndex(const Sampling& s) {
  return (s.filter == TextureFilter::Nearest ? 1 : 0) + (s.wrap == TextureWrap::Repeat ? 2 : 0);
}

}  // namespace

TextureCache::TextureCache() {
  glGenSamplers(4, samplers_);
  for (int i = 0; i < 4; ++i) {
    GLint filter = (i & 1) ? GL_NEAREST : GL_LINEAR;
    GLint wrap = (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
  }
  addImageViewer(this);
}

TextureCache::~TextureCache() {
  removeImageViewer(this);
  for (auto& [image, entry] : entries_) glDeleteTextures(1, &entry.texture);
  glDeleteSamplers(4, samplers_);
}

unsigned TextureCache::sampler(const Sampling& sampling) {
  return samplers_[samplerIndex(sampling)];
}

void TextureCache::beginFrame() {
  ++frame_;
  if (!anyGone_.exchange(false)) return;
  std::vector<const Image*> gone;
  {
    std::lock_guard lock(goneMutex_);
    gone.swap(gone_);
  }
  for (const Image* image : gone) forget(image);
}

void TextureCache::imageGone(const Image* image) {
  std::lock_guard lock(goneMutex_);
  gone_.push_back(image);
  anyGone_ = true;
}

unsigned TextureCache::prepare(Image* image) {
  if (!image || image->empty()) return 0;
  image->markHeld();
  Entry& entry = entries_[image];
  if (entry.frame != frame_) {
    entry.frame = frame_;
    upload(entry, *image);
  }
  return entry.texture;
}

void TextureCache::upload(Entry& entry, Image& image) {
  bool resized =
      entry.texture == 0 || entry.width != image.width() || entry.height != image.height();
  // Versions count per picture, so a new picture at a dead one's address can carry the same
  // version; a new picture is always dirty, which tells it apart.
  if (!resized && entry.version == image.version() && !image.dirty()) return;
  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (resized) {
    // Rows go up top row first, so texture row 0 is the picture's top; shaders flip v.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.data());
    entry.width = image.width();
    entry.height = image.height();
    bytesUploaded_ += image.byteSize();
  } else {
    // A change without a dirty mark (someone cleared it) still has to show: send it all.
    const PixelRect whole{0, 0, image.width(), image.height()};
    PixelRect r = image.dirty().value_or(whole);
    // GL refuses a region reaching outside the texture, and would read outside the pixels.
    if (clipTo(r, whole.w, whole.h) != r) r = whole;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width());
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.row(r.y) + r.x);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    bytesUploaded_ += static_cast<uint64_t>(r.w) * r.h * sizeof(Color32);
  }
  entry.version = image.version();
  image.clearDirty();
  gl::check("uploading a picture");
}

void TextureCache::forget(const Image* image) {
  auto it = entries_.find(image);
  if (it == entries_.end()) return;
  glDeleteTextures(1, &it->second.texture);
  entries_.erase(it);
}

}  // namespace engine
