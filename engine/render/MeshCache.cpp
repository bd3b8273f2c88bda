/*
 * Uploads CPU meshes into interleaved vertex and index buffers and hands back the cached set while
 * a mesh is unchanged. On a mismatch prepare refills the same GL objects, or, for a bad index,
 * keeps an entry with no vertex array as the mark of an undrawable mesh. Entries are keyed by
 * address, so forget has to be called before a mesh's address is reused. A GL context must be
 * current whenever buffers are filled or released, the destructor included.
 */
#include "engine/render/MeshCache.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/GlUtil.h"

namespace engine {
namespace {

// The attribute pointers in prepare take their stride and offsets from this struct.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Missing normals or UVs become zeros so that any mesh draws.
std::vector<Vertex> interleave(const Mesh& mesh) {
  std::vector<Vertex> vertices(mesh.vertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh.positions[i];
    vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f);
    vertices[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
  }
  return vertices;
}

// The largest valid index is one below the vertex count: with 4 vertices, 3 passes and 4 fails.
bool indicesValid(const Mesh& mesh) {
  for (uint32_t i : mesh.indices) {
    if (i >= mesh.vertexCount()) return false;
  }
  return true;
}

void release(MeshCache::Buffers& b) {
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ebo);
  // A zeroed vao makes prepare generate new objects on the next good upload. GL ignores deleting
  // name 0, so an entry without buffers can be released too.
  b = {};
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [mesh, buffers] : entries_) release(buffers);
}

const MeshCache::Buffers* MeshCache::prepare(const Mesh* mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto found = entries_.find(mesh);
  // Versions count per mesh, so the counts also have to match before a cached entry is trusted.
  if (found != entries_.end() && found->second.version == mesh->version() &&
      found->second.vertexCount == mesh->vertexCount() &&
      found->second.indexCount == static_cast<int>(mesh->indices.size())) {
    return found->second.vao ? &found->second : nullptr;
  }
  Buffers& b = entries_[mesh];
  if (!indicesValid(*mesh)) {
    // Remembered as undrawable, so the fault is logged once per edit rather than every frame.
    release(b);
    b.version = mesh->version();
    b.vertexCount = mesh->vertexCount();
    b.indexCount = static_cast<int>(mesh->indices.size());
    logError("mesh '{}': an index points past its {} vertices; not drawn", mesh->name,
             mesh->vertexCount());
    return nullptr;
  }
  if (b.vao == 0) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ebo);
  }
  std::vector<Vertex> vertices = interleave(*mesh);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The bound vertex array records this binding, so it has to come after glBindVertexArray and
  // stay until the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  b.indexCount = static_cast<int>(mesh->indices.size());
  b.vertexCount = mesh->vertexCount();
  b.version = mesh->version();
  gl::check("uploading a mesh");
  return &b;
}

void MeshCache::forget(const Mesh* mesh) {
  auto it = entries_.find(mesh);
  if (it == entries_.end()) return;
  release(it->second);
  entries_.erase(it);
}

}  // namespace engine
