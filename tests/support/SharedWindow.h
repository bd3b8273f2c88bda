#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace testsupport {

// One hidden window and renderer for a whole test suite: making GL contexts is the slow part.
// Call open() from SetUpTestSuite and close() from TearDownTestSuite.
class SharedWindow {
 public:
  static void open(const char* title, int size = 256) {
    window_ = engine::Window::create({size, size, title, false, true, false});
    if (window_) renderer_ = engine::Renderer::create(*window_);
  }
  static void close() {
    renderer_.reset();
    window_.reset();
  }
  static engine::Window* window() { return window_.get(); }
  static engine::Renderer* renderer() { return renderer_.get(); }

 private:
  inline static std::unique_ptr<engine::Window> window_;
  inline static std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace testsupport
