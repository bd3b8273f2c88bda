#include <algorithm>
#include <cmath>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Outline.h"

namespace assetgen {
namespace {

constexpr int kSize = 512;  // the same size as the layer surfaces
constexpr int kSets = 10, kLayers = 3;

// Open shapes stay where every model can be painted: below the camera openings (top fifth) and
// away from the rounded corners on cases; inside the smallest grip's centre on handles.
constexpr float kPlaneLeft = 0.1f, kPlaneRight = 0.9f, kPlaneTop = 0.24f, kPlaneBottom = 0.94f;
constexpr float kHandleRadius = 0.2f;

Shape outlineShape(OutlineKind kind, vec2 c, float r, float turn = 0.0f) {
  std::vector<vec2> pts;
  for (auto& p : makeOutline(kind, 64)) {
    vec2 q(p.x * std::cos(turn) - p.y * std::sin(turn),
           p.x * std::sin(turn) + p.y * std::cos(turn));
    pts.push_back(c + vec2(q.x, -q.y) * r);
  }
  return polygon(pts);
}

// One element of a set's motif at a grid place.
Shape element(int set, vec2 c, float r, int index) {
  switch (set) {
    case 0:
      return outlineShape(OutlineKind::Heart, c, r);
    case 1:
      return outlineShape(OutlineKind::Star, c, r, index * 0.3f);
    case 3:
      return circle(c, r * 0.8f);
    case 4:
      return outlineShape(OutlineKind::Flower, c, r);
    case 6:
      return outlineShape(OutlineKind::Gem, c, r * 0.9f);
    case 7:
      return roundRect(c, vec2(r * 0.8f), r * 0.15f);
    case 8:
      return outlineShape(OutlineKind::Cloud, c, r);
    default:
      return outlineShape(OutlineKind::Drop, c, r);
  }
}

// Bands across an area, for the striped sets (2 stripes, 5 waves, 9 arcs).
Shape band(int set, int i, vec2 lo, vec2 hi, int count) {
  float h = (hi.y - lo.y) / count;
  float y0 = lo.y + h * i + h * 0.15f, y1 = lo.y + h * (i + 1) - h * 0.15f;
  vec2 mid((lo.x + hi.x) * 0.5f, (y0 + y1) * 0.5f);
  if (set == 5)
    return {[=](vec2 p) {
              return std::abs(p.y - mid.y - std::sin(p.x / 30.0f) * h * 0.25f) - (y1 - y0) * 0.5f;
            },
            vec2(lo.x, y0 - h), vec2(hi.x, y1 + h)};
  if (set == 9) {
    vec2 c((lo.x + hi.x) * 0.5f, hi.y);
    float r = (hi.y - lo.y) * (count - i) / count;
    return intersect(ring(c, r - h * 0.5f, h * 0.35f),
                     roundRect((lo + hi) * 0.5f, (hi - lo) * 0.5f, 1));
  }
  return roundRect(mid, vec2((hi.x - lo.x) * 0.5f, (y1 - y0) * 0.5f), (y1 - y0) * 0.5f);
}

// Each open shape with the sheet (layer) it belongs to.
std::vector<std::pair<Shape, int>> elements(int set, bool handle) {
  std::vector<std::pair<Shape, int>> out;
  vec2 lo, hi;
  if (handle) {
    float r = kHandleRadius * kSize;
    lo = vec2(kSize * 0.5f - r * 0.7f), hi = vec2(kSize * 0.5f + r * 0.7f);
  } else {
    lo = vec2(kPlaneLeft, kPlaneTop) * float(kSize),
    hi = vec2(kPlaneRight, kPlaneBottom) * float(kSize);
  }
  if (set == 2 || set == 5 || set == 9) {
    int count = handle ? 3 : 6;
    for (int i = 0; i < count; ++i) out.emplace_back(band(set, i, lo, hi, count), i % kLayers);
    return out;
  }
  int cols = handle ? 2 : 3, rows = handle ? 2 : 4;
  vec2 cell = (hi - lo) / vec2(cols, rows);
  float r = std::min(cell.x, cell.y) * 0.42f;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      out.emplace_back(element(set, lo + cell * vec2(x + 0.5f, y + 0.5f), r, y * cols + x),
                       (x + y) % kLayers);
  if (handle) out.emplace_back(element(set, vec2(kSize * 0.5f), r * 0.8f, 4), 2);
  return out;
}

// Signed distance to the open shapes of one layer, over the whole picture.
std::vector<float> layerField(int set, int layer, bool handle) {
  std::vector<float> field(kSize * kSize, 1e9f);
  auto shapes = elements(set, handle);
  for (auto& [s, sheetOf] : shapes) {
    if (sheetOf != layer) continue;
    int x0 = std::max(0, int(s.lo.x) - 6), x1 = std::min(kSize, int(s.hi.x) + 7);
    int y0 = std::max(0, int(s.lo.y) - 6), y1 = std::min(kSize, int(s.hi.y) + 7);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        float& f = field[y * kSize + x];
        f = std::min(f, s.sdf(vec2(x + 0.5f, y + 0.5f)));
      }
  }
  if (handle) {
    vec2 c(kSize * 0.5f);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float& f = field[y * kSize + x];
        f = std::max(f, glm::length(vec2(x + 0.5f, y + 0.5f) - c) - kHandleRadius * kSize);
      }
  }
  return field;
}

// Opaque white where the layer is open, transparent elsewhere: exactly what the stencil spray
// counts as open.
engine::Image mask(const std::vector<float>& field) {
  engine::Image img(kSize, kSize);
  for (int i = 0; i < kSize * kSize; ++i)
    img.data()[i] =
        field[i] < 0.0f ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 0};
  return img;
}

// The film laid on the case: tinted plastic with the open shapes cut out and a dark rim around
// them, clear enough that the colours sprayed through earlier sheets show beneath it.
engine::Image sheet(const std::vector<float>& field, int layer) {
  static const uint32_t tints[kLayers] = {0xEC6F9E, 0x3FAE9C, 0x8E6FD8};
  Rgba film = rgb(tints[layer]);
  Canvas cv(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float d = field[y * kSize + x];
      float cover = glm::clamp(d + 0.5f, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      float sheen = 0.12f * std::exp(-std::pow((x + y - kSize * 0.7f) / 60.0f, 2.0f));
      Rgba c = d < 5.0f ? darken(film, 0.5f) : lighten(film, sheen);
      cv.blendPixel(x, y, withAlpha(c, (d < 5.0f ? 0.95f : 0.45f) * cover));
    }
  return cv.toImage();
}

}  // namespace

void addStencilJobs(std::vector<Job>& jobs) {
  for (bool handle : {false, true})
    for (int set = 0; set < kSets; ++set)
      jobs.push_back({"stencil " + std::to_string(set), [handle, set](Pack& p) {
                        std::string folder =
                            handle ? "Texture/Template/Handle/" : "Texture/Template/Plane/";
                        std::string tag = std::to_string(set) + "_";
                        for (int layer = 0; layer < kLayers; ++layer) {
                          auto field = layerField(set, layer, handle);
                          std::string n = std::to_string(layer + 1);
                          p.addTexture(folder + "p_" + tag + n, mask(field));
                          p.addTexture(folder + "p_sticker_" + tag + n, sheet(field, layer));
                        }
                      }});
}

}  // namespace assetgen
