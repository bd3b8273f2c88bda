// The dyeing modes' pictures: the watercolour drop that the basin's rings are stamped with.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Generators.h"

namespace assetgen {
namespace {

constexpr int kDropEdge = 128;  // the drops' ring picture is this many texels square

// White with a coverage that falls from the middle to nothing at the rim. A drop is stamped once
// a tick for many ticks, so the middle soon takes its colour and the rim keeps the older ones.
engine::Image waterDrop() {
  engine::Image img(kDropEdge, kDropEdge);
  const float centre = kDropEdge / 2.0f;
  for (int y = 0; y < kDropEdge; ++y)
    for (int x = 0; x < kDropEdge; ++x) {
      const float rho = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
      const float a = rho >= 1.0f ? 0.0f : 0.45f * std::exp(-7.0f * rho * rho);
      img.set(x, y,
              {255, 255, 255, static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))});
    }
  return img;
}

}  // namespace

void addDyeingJobs(std::vector<Job>& jobs) {
  jobs.push_back(
      {"watercolour drop", [](Pack& p) { p.addTexture("Texture/WaterColor/Drop", waterDrop()); }});
}

}  // namespace assetgen
