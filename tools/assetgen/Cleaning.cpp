// Acrylic blobs and the wipe's sponge stamp.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Generators.h"

namespace assetgen {
namespace {

// A blob's spread shape: a grid over the case's face, in blob units (the film template scales
// them back), its origin at the centre so that the collapse gathers it there.
engine::Mesh blobGrid(float width, float height, int columns, int rows, bool round) {
  engine::Mesh m;
  auto index = [columns](int c, int r) { return static_cast<uint32_t>(r * (columns + 1) + c); };
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
      float x = (u - 0.5f) * width, y = (v - 0.5f) * height;
      if (round) {
        // The square grid drawn onto the disc, so the rim is a circle.
        const float sx = 2 * u - 1, sy = 2 * v - 1;
        x = sx * std::sqrt(std::max(0.0f, 1 - sy * sy / 2)) * width / 2;
        y = sy * std::sqrt(std::max(0.0f, 1 - sx * sx / 2)) * height / 2;
      }
      m.positions.push_back({x, y, 0.0f});
      m.uvs.push_back({u, v});
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      m.indices.insert(m.indices.end(), {index(c, r), index(c + 1, r), index(c + 1, r + 1),
                                         index(c, r), index(c + 1, r + 1), index(c, r + 1)});
  m.recalculateNormals();
  return m;
}

// A soft square sponge: full in the middle, fading over its outer fifth.
engine::Image spongeStamp(int size) {
  engine::Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = std::abs((x + 0.5f) / size * 2 - 1),
                  dy = std::abs((y + 0.5f) / size * 2 - 1);
      const float edge = std::clamp((1.0f - std::max(dx, dy)) / 0.2f, 0.0f, 1.0f);
      img.set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(edge * 255))});
    }
  return img;
}

}  // namespace

void addCleaningJobs(std::vector<Job>& jobs) {
  jobs.push_back({"acrylic blobs and sponge", [](Pack& p) {
                    // Phone and flat cases: 3.2 x 6.8 units at 50 a metre; handles a disc of
                    // 5.4 units at 150 a metre. About 500 vertices each.
                    p.addMesh("Mesh/Blob/Phone", blobGrid(3.2f, 6.8f, 15, 31, false));
                    p.addMesh("Mesh/Blob/Flat", blobGrid(3.3f, 7.0f, 15, 31, false));
                    p.addMesh("Mesh/Blob/Handle", blobGrid(5.4f, 5.4f, 21, 21, true));
                    p.addTexture("Texture/Brush/Sponge", spongeStamp(64));
                  }});
}

}  // namespace assetgen
