#include "game/paint/PaintReference.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace game {

namespace {

glm::vec4 premultipliedAt(const engine::Image& img, int x, int y) {
  engine::Color32 c =
      img.get(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1));
  float a = c.a / 255.0f;
  return {c.r * a, c.g * a, c.b * a, static_cast<float>(c.a)};
}

uint8_t byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

void referenceStamp(const engine::Image& brush, engine::Image& target, int x, int y, float scale,
                    const Rgba& colour) {
  engine::Image tinted = tintImage(brush, colour);
  StampRect r = stampRect(x, y, brush.width(), brush.height(), scale);
  engine::PixelRect c = engine::clipTo(coveredTexels(r), target.width(), target.height());
  for (int py = c.y; py < c.y + c.h; ++py) {
    float v = (py + 0.5f - r.top) / r.height * brush.height() - 0.5f;
    int y0 = static_cast<int>(std::floor(v));
    float fy = v - y0;
    for (int px = c.x; px < c.x + c.w; ++px) {
      float u = (px + 0.5f - r.left) / r.width * brush.width() - 0.5f;
      int x0 = static_cast<int>(std::floor(u));
      float fx = u - x0;
      glm::vec4 top =
          glm::mix(premultipliedAt(tinted, x0, y0), premultipliedAt(tinted, x0 + 1, y0), fx);
      glm::vec4 bottom = glm::mix(premultipliedAt(tinted, x0, y0 + 1),
                                  premultipliedAt(tinted, x0 + 1, y0 + 1), fx);
      glm::vec4 s = glm::mix(top, bottom, fy) / 255.0f;
      engine::Color32& d = target.row(py)[px];
      float da = d.a / 255.0f, keep = da * (1 - s.a), outA = s.a + keep;
      if (outA <= 0) continue;
      auto ch = [&](float sc, uint8_t dc) { return byte((sc + dc / 255.0f * keep) / outA * 255); };
      d = {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), byte(outA * 255)};
    }
  }
  target.markDirty(c);
}

}  // namespace game
