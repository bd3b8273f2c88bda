/*
 * Allocates a framebuffer with an RGBA8 colour and a 24-bit depth renderbuffer, and reads the
 * colour back as a picture. create hands out a complete target or null, so read need not check
 * again. Both put the binding they used back to the default framebuffer, not to the one bound
 * before, so a caller that was drawing elsewhere has to bind its own again.
 */
#include "engine/render/RenderTarget.h"

#include "engine/platform/Log.h"
#include "engine/render/GlUtil.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    logError("render target: size {}x{} outside 1..{}", width, height, maxSize);
    return nullptr;
  }
  // Owned from here on, so the return for an incomplete framebuffer also deletes what was
  // generated. The private constructor rules out make_unique.
  std::unique_ptr<RenderTarget> t(new RenderTarget(width, height));
  glGenFramebuffers(1, &t->fbo_);
  glGenRenderbuffers(1, &t->color_);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logError("render target: {}x{} framebuffer incomplete (0x{:x})", width, height, status);
    return nullptr;
  }
  return t;
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

Image RenderTarget::read() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  Image image = gl::readPixels(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return image;
}

}  // namespace engine
