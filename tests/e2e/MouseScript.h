#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <glm/vec2.hpp>

namespace e2e {

// A mouse script written frame by frame.
class MouseScript {
 public:
  explicit MouseScript(int firstFrame) : frame_(firstFrame) {}
  int frame() const { return frame_; }
  void wait(int frames) { frame_ += frames; }
  void waitUntil(int frame) { frame_ = std::max(frame_, frame); }
  void down(glm::vec2 p) { line("down", p); }
  void move(glm::vec2 p) { line("move", p); }
  void up() {
    text_ += fmt::format("{} up\n", frame_);
    wait(2);
  }
  void click(glm::vec2 p) {
    down(p);
    wait(1);
    up();
    wait(4);
  }
  // A held zig-zag over a rectangle, from (x0, y0) row by row to y1, a frame per step.
  void sweep(glm::vec2 from, glm::vec2 to, int rows, int steps) {
    down(from);
    for (int r = 0; r < rows; ++r) {
      const float y = from.y + (to.y - from.y) * r / (rows - 1);
      const float a = r % 2 ? to.x : from.x, b = r % 2 ? from.x : to.x;
      for (int i = 0; i <= steps; ++i) move({a + (b - a) * i / steps, y});
    }
    up();
  }
  void key(const char* name) {
    text_ += fmt::format("{} key {}\n", frame_, name);
    wait(1);
  }
  void save(const std::filesystem::path& path) const { std::ofstream(path) << text_; }

 private:
  void line(const char* verb, glm::vec2 p) {
    text_ += fmt::format("{} {} {:.0f} {:.0f}\n", frame_, verb, p.x, p.y);
    wait(1);
  }
  int frame_;
  std::string text_;
};

}  // namespace e2e
