#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Version.h"

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f}, max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// A CPU triangle mesh: one entry per vertex in each attribute array, three indices a triangle.
// Counter-clockwise triangles face outwards. version() grows when the mesh is edited so that the
// renderer and colliders know to pick up the change.
class Mesh {
 public:
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }

  void recalculateNormals();
  Bounds bounds() const;
  // Call after editing vertices in place.
  void touch() { version_ = nextVersion(); }
  uint64_t version() const { return version_; }

 private:
  uint64_t version_ = nextVersion();
};

// Reads a Wavefront OBJ file (triangulated; positions, UVs, normals). Vertices are split per
// distinct position/uv/normal triple. Nothing on failure (logged).
std::optional<Mesh> loadObj(const std::string& path);
std::optional<Mesh> parseObj(const std::string& text, const std::string& name);
// Writes positions, UVs, normals and faces; the same mesh reads back with loadObj.
std::string writeObj(const Mesh& mesh);

// Simple shapes for tests and placeholders: a unit quad in the XY plane facing +Z with UVs 0..1,
// and an axis-aligned box with per-face UVs.
Mesh makeQuad(float width = 1.0f, float height = 1.0f);
Mesh makeBox(glm::vec3 size = glm::vec3(1.0f));

}  // namespace engine
