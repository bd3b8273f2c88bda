/*
 * Draws the scene's meshes into a picture on the CPU. Visible renderers are split into opaque and
 * blended lists, and the opaque ones go first so that blended pixels have colours and depths to
 * work against. Each triangle is projected, walked pixel by pixel, tested for depth, textured and
 * lit into float buffers, which become 8-bit colour at the end. The buffers live for one call, so
 * no picture carries over.
 */
#include "engine/render/SoftwareCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Smallest clip w accepted before the perspective divide; in perspective, a corner at or behind
// the camera plane falls below it.
constexpr float kNearW = 1e-4f;

struct Light {
  glm::vec3 toLight{0.0f, 0.0f, -1.0f};
  glm::vec3 color{1.0f};
  glm::vec3 ambient{0.25f};
};

// Takes the first light found and folds intensity into its colour; without one the defaults above
// shine along +Z.
Light sceneLight(World& world) {
  Light light;
  if (auto* l = world.FindObjectOfType<LightComponent>()) {
    light.toLight = -glm::normalize(l->transform().forward());
    light.color = l->color * l->intensity;
    light.ambient = l->ambient;
  }
  return light;
}

// The renderer's own block is searched first, and a slot with an empty image falls through to the
// material.
const Image* slotImage(const MeshRenderer& r, const char* name) {
  for (const PropertySet* set : {&r.properties, &r.material.properties})
    if (auto slot = set->texture(name); slot && slot->image && !slot->image->empty())
      return slot->image;
  return nullptr;
}

// Nearest-pixel lookup that repeats outside 0..1: u = -0.25 becomes 0.75. No image reads as white,
// which leaves the tint unchanged.
glm::vec4 sample(const Image* image, glm::vec2 uv) {
  if (!image) return glm::vec4(1.0f);
  const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
  const int x = std::clamp(static_cast<int>(u * image->width()), 0, image->width() - 1);
  // At v = 0 and height 4 the product is 4, one past the end, so the clamp picks the bottom row 3.
  const int y = std::clamp(static_cast<int>((1.0f - v) * image->height()), 0, image->height() - 1);
  const Color32 c = image->get(x, y);  // the shaders flip v: row 0 is the picture's top
  return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

// One renderer's look: what its material would show at a texture coordinate.
struct Surface {
  glm::vec4 color{1.0f};
  const Image* baseMap = nullptr;
  const Image* paint = nullptr;
  bool lit = true, blended = false;

  glm::vec4 at(glm::vec2 uv) const {
    glm::vec4 c = color * sample(baseMap, uv);
    if (paint) {
      const glm::vec4 p = sample(paint, uv);
      c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(p), p.a), c.a);
    }
    return c;
  }
};

Surface surfaceOf(const MeshRenderer& r) {
  Surface s;
  // The later set overwrites the earlier, so the order is the reverse of slotImage's for the same
  // priority.
  for (const PropertySet* set : {&r.material.properties, &r.properties})
    if (auto c = set->color(kBaseColor)) s.color = *c;
  s.baseMap = slotImage(r, kBaseMap);
  s.paint = slotImage(r, kPaintSurface);
  s.lit = r.material.shader != "unlit" && r.material.shader != "transparent";
  s.blended = (r.renderQueue ? *r.renderQueue : r.material.queue()) >= kTransparentQueue;
  return s;
}

class Raster {
 public:
  Raster(int w, int h, glm::vec4 background)
      : w_(w),
        h_(h),
        color_(static_cast<size_t>(w) * h, background),
        depth_(color_.size(), std::numeric_limits<float>::infinity()) {}

  void draw(const MeshRenderer& r, const glm::mat4& viewProjection, const Light& light) {
    const Mesh& mesh = *r.mesh;
    const glm::mat4 model = r.transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Surface surface = surfaceOf(r);
    const size_t n = mesh.indices.empty() ? mesh.positions.size() : mesh.indices.size();
    for (size_t i = 0; i + 2 < n; i += 3) {
      std::array<Vertex, 3> v;
      bool front = true;
      for (int k = 0; k < 3; ++k) {
        const uint32_t index =
            mesh.indices.empty() ? static_cast<uint32_t>(i + k) : mesh.indices[i + k];
        // An index out of range ends the whole mesh; triangles already drawn stay.
        if (index >= mesh.positions.size()) return;
        v[k].clip = viewProjection * model * glm::vec4(mesh.positions[index], 1.0f);
        v[k].uv = index < mesh.uvs.size() ? mesh.uvs[index] : glm::vec2(0.0f);
        v[k].normal =
            index < mesh.normals.size() ? normalMatrix * mesh.normals[index] : glm::vec3(0.0f);
        front = front && v[k].clip.w > kNearW;
      }
      // One corner at or behind the camera drops the whole triangle, since nothing here clips it.
      if (front) triangle(v, surface, light);
    }
  }

  Image image() const {
    Image out(w_, h_);
    for (size_t i = 0; i < color_.size(); ++i) {
      // Adding 0.5 makes the cast round: a channel of 0.5 becomes 128, not 127.
      const glm::vec4 c = glm::clamp(color_[i], 0.0f, 1.0f) * 255.0f + 0.5f;
      out.data()[i] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255};
    }
    out.markAllDirty();
    return out;
  }

 private:
  struct Vertex {
    glm::vec4 clip;
    glm::vec2 uv;
    glm::vec3 normal;
  };

  void triangle(const std::array<Vertex, 3>& v, const Surface& surface, const Light& light) {
    std::array<glm::vec3, 3> p;  // pixel x, y (rows top-down), depth
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 ndc = glm::vec3(v[k].clip) / v[k].clip.w;
      p[k] = {(ndc.x * 0.5f + 0.5f) * w_, (0.5f - ndc.y * 0.5f) * h_, ndc.z};
    }
    const float area = edge(p[0], p[1], p[2]);
    // Edge-on or collapsed triangles have no usable area to divide by below.
    if (std::fabs(area) < 1e-8f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 =
        std::min(w_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 =
        std::min(h_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec3 at{x + 0.5f, y + 0.5f, 0.0f};
        glm::vec3 b{edge(p[1], p[2], at), edge(p[2], p[0], at), edge(p[0], p[1], at)};
        // Dividing by the signed area makes inside weights positive for either winding, so both
        // faces are drawn.
        b /= area;
        if (b.x < 0 || b.y < 0 || b.z < 0) continue;
        const float z = b.x * p[0].z + b.y * p[1].z + b.z * p[2].z;
        const size_t i = static_cast<size_t>(y) * w_ + x;
        if (z < -1.0f || z > 1.0f || z >= depth_[i]) continue;
        // Perspective-correct attributes.
        const glm::vec3 q = b / glm::vec3(v[0].clip.w, v[1].clip.w, v[2].clip.w);
        // Weighting by 1/w favours nearer corners: halfway on screen between w = 1 and w = 3, the
        // weights are 0.75 and 0.25.
        const glm::vec3 weights = q / (q.x + q.y + q.z);
        const glm::vec2 uv = weights.x * v[0].uv + weights.y * v[1].uv + weights.z * v[2].uv;
        glm::vec4 c = surface.at(uv);
        if (surface.lit) {
          const glm::vec3 normal =
              weights.x * v[0].normal + weights.y * v[1].normal + weights.z * v[2].normal;
          // A mesh without normals gets full diffuse light instead of normalising a zero vector.
          const float diffuse =
              glm::length(normal) > 0.0f
                  ? std::max(glm::dot(glm::normalize(normal), light.toLight), 0.0f)
                  : 1.0f;
          c = glm::vec4(glm::vec3(c) * (light.ambient + light.color * diffuse), c.a);
        }
        // Blended pixels leave depth alone, so they hide nothing drawn after them.
        if (surface.blended) {
          color_[i] = glm::vec4(glm::mix(glm::vec3(color_[i]), glm::vec3(c), c.a), 1.0f);
        } else {
          color_[i] = c;
          depth_[i] = z;
        }
      }
  }

  // Twice the signed area of a, b, c; the sign tells which side of the line a-b the point c lies
  // on.
  static float edge(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  }

  int w_, h_;
  // Must stay declared before depth_, whose initialiser reads this one's size.
  std::vector<glm::vec4> color_;
  std::vector<float> depth_;
};

}  // namespace

std::optional<Image> softwareCapture(World& world, const CameraComponent& camera, int width,
                                     int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const Camera c = camera.camera();
  // The aspect comes from the requested picture, not the camera's own target or viewport.
  const glm::mat4 viewProjection =
      c.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * c.view();
  std::vector<const MeshRenderer*> opaque, blended;
  for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh) continue;
    if (!(camera.cullingMask & (1u << r->gameObject().layer()))) continue;
    (surfaceOf(*r).blended ? blended : opaque).push_back(r);
  }
  // A camera that does not clear has no earlier frame to keep here, so it starts from opaque
  // black.
  Raster raster(width, height, c.clearColor ? c.background : glm::vec4(0, 0, 0, 1));
  const Light light = sceneLight(world);
  for (const auto* list : {&opaque, &blended})
    for (const MeshRenderer* r : *list) raster.draw(*r, viewProjection, light);
  return raster.image();
}

}  // namespace engine
