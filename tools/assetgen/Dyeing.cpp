// The dyeing modes' pictures: the watercolour drop that the basin's rings are stamped with.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Generators.h"

namespace assetgen {
namespace {

constexpr int kDropEdge = 128;  // the drops' ring picture is this many texels square

// White, a third covering over the middle and fading to nothing at the rim: a ring's colour takes
// the water within a few stamps of the ring reaching it, so the rings keep soft edges.
engine::Image waterDrop() {
  engine::Image img(kDropEdge, kDropEdge);
  const float centre = kDropEdge / 2.0f;
  for (int y = 0; y < kDropEdge; ++y)
    for (int x = 0; x < kDropEdge; ++x) {
      const float rho = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
      const float rim = std::clamp((1.0f - rho) / 0.3f, 0.0f, 1.0f);
      const float a = 0.35f * rim * rim * (3.0f - 2.0f * rim);
      img.set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  return img;
}

}  // namespace

void addDyeingJobs(std::vector<Job>& jobs) {
  jobs.push_back(
      {"watercolour drop", [](Pack& p) { p.addTexture("Texture/WaterColor/Drop", waterDrop()); }});
}

}  // namespace assetgen
