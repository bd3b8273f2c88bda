#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/geometry/Mesh.h"

namespace engine {

// GPU buffers for CPU meshes, keyed by identity and rebuilt when the mesh's version changes.
class MeshCache {
 public:
  struct Buffers {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    size_t vertexCount = 0;
    uint64_t version = 0;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null for a mesh with nothing to draw.
  const Buffers* prepare(const Mesh* mesh);
  void forget(const Mesh* mesh);

 private:
  std::unordered_map<const Mesh*, Buffers> entries_;
};

}  // namespace engine
