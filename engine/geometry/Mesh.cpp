/*
 * Builds triangle meshes from OBJ data or as simple shapes, and writes them back as OBJ text. Both
 * readers have tinyobj triangulate and pass its result to fromReader(), which turns OBJ's separate
 * position, uv and normal indices into the single index per vertex that Mesh uses. Meshes built
 * here are touched last, so their version is newer than the edits.
 */
#include "engine/geometry/Mesh.h"

#include <tiny_obj_loader.h>

#include <fmt/format.h>

#include <map>
#include <sstream>
#include <tuple>

#include "engine/platform/Log.h"

namespace engine {

// Sums the face normals at each vertex and then normalizes. The cross product is as long as twice
// the triangle's area, so larger triangles weigh more. Smoothing happens only across shared
// indices; vertices split for their uvs keep separate normals.
void Mesh::recalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // A triangle with an index out of range adds nothing, and the others still count.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // A vertex used by no triangle, or whose face normals cancel out, has length zero; +Z avoids a
    // division that would give NaN.
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 0.0f, 1.0f);
  }
  touch();
}

Bounds Mesh::bounds() const {
  if (positions.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Bounds b{positions[0], positions[0]};
  for (const auto& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

namespace {

std::optional<Mesh> fromReader(const tinyobj::ObjReader& reader, const std::string& name) {
  const auto& attrib = reader.GetAttrib();
  Mesh mesh;
  mesh.name = name;
  std::map<std::tuple<int, int, int>, uint32_t> seen;
  for (const auto& shape : reader.GetShapes()) {
    for (const auto& idx : shape.mesh.indices) {
      auto key = std::make_tuple(idx.vertex_index, idx.texcoord_index, idx.normal_index);
      auto it = seen.find(key);
      // Corners (0,0,0) and (0,1,0) share a position but differ in uv, so they become two
      // vertices; a second (0,0,0) reuses the first one's index.
      if (it == seen.end()) {
        auto v = static_cast<uint32_t>(mesh.positions.size());
        const float* p = &attrib.vertices[3 * static_cast<size_t>(idx.vertex_index)];
        mesh.positions.emplace_back(p[0], p[1], p[2]);
        // tinyobj marks a missing uv or normal with a negative index. A zero is stored instead so
        // that the attribute arrays stay equally long.
        mesh.uvs.push_back(idx.texcoord_index >= 0
                               ? glm::vec2(attrib.texcoords[2 * idx.texcoord_index],
                                           attrib.texcoords[2 * idx.texcoord_index + 1])
                               : glm::vec2(0.0f));
        mesh.normals.push_back(idx.normal_index >= 0
                                   ? glm::vec3(attrib.normals[3 * idx.normal_index],
                                               attrib.normals[3 * idx.normal_index + 1],
                                               attrib.normals[3 * idx.normal_index + 2])
                                   : glm::vec3(0.0f));
        it = seen.emplace(key, v).first;
      }
      mesh.indices.push_back(it->second);
    }
  }
  // Only a file without any normals gets computed ones; where some are given, corners lacking one
  // keep the zero vector.
  if (attrib.normals.empty()) mesh.recalculateNormals();
  mesh.touch();
  return mesh;
}

}  // namespace

std::optional<Mesh> parseObj(const std::string& text, const std::string& name) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromString(text, "", config)) {
    logError("cannot read mesh {}: {}", name, reader.Error());
    return std::nullopt;
  }
  return fromReader(reader, name);
}

std::optional<Mesh> loadObj(const std::string& path) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(path, config)) {
    logError("cannot read mesh {}: {}", path, reader.Error());
    return std::nullopt;
  }
  return fromReader(reader, path);
}

std::string writeObj(const Mesh& mesh) {
  std::string out;
  out.reserve(mesh.positions.size() * 64);
  for (const auto& p : mesh.positions) out += fmt::format("v {} {} {}\n", p.x, p.y, p.z);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // Short arrays are padded to the vertex count because each face corner below uses one number
    // for position, uv and normal.
    glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    out += fmt::format("vt {} {}\n", uv.x, uv.y);
  }
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 0, 1);
    out += fmt::format("vn {} {} {}\n", n.x, n.y, n.z);
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    out += "f";
    for (int k = 0; k < 3; ++k) {
      // OBJ counts from 1, so vertex 0 is written as 1/1/1.
      uint32_t v = mesh.indices[t + k] + 1;
      out += fmt::format(" {}/{}/{}", v, v, v);
    }
    out += "\n";
  }
  return out;
}

Mesh makeQuad(float width, float height) {
  Mesh m;
  m.name = "quad";
  float hx = width * 0.5f, hy = height * 0.5f;
  m.positions = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
  m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.normals.assign(4, {0, 0, 1});
  m.indices = {0, 1, 2, 0, 2, 3};
  m.touch();
  return m;
}

Mesh makeBox(glm::vec3 size) {
  Mesh m;
  m.name = "box";
  glm::vec3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it (right, up) so that right x up = normal.
  const glm::vec3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                 {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
  for (const auto& f : faces) {
    // Each face gets four vertices of its own, 24 in all, so normals and uvs do not blend across
    // edges.
    auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // For size (2, 4, 6), h is (1, 2, 3); the +X face's first corner is (1, -1, 1) before
      // scaling and (1, -2, 3) after.
      m.positions.push_back((f[0] + f[1] * c.x + f[2] * c.y) * h);
      m.normals.push_back(f[0]);
      m.uvs.push_back((c + 1.0f) * 0.5f);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m.touch();
  return m;
}

}  // namespace engine
