#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "tools/assetgen/Outline.h"

namespace assetgen {

using engine::Mesh;

// Appends b to a (indices shifted).
void append(Mesh& a, const Mesh& b);
Mesh transformed(Mesh m, const glm::mat4& t);
// Every vertex gets the planar texture coordinate of its x, y inside [lo, hi] (v up).
void planarUv(Mesh& m, glm::vec2 lo, glm::vec2 hi);
// Turns every triangle whose face normal points against `outward` at its centre; builders
// emit their rings without caring about winding and fix it here.
void orient(Mesh& m, const std::function<glm::vec3(glm::vec3)>& outward);

// A blank phone case: a rounded box shell open at -z, the painted back facing +z, with a rounded
// camera opening through the back. The back covers the whole texture square.
struct CaseShape {
  float width = 0.078f, height = 0.160f, depth = 0.012f;
  float corner = 0.012f, wall = 0.0018f, back = 0.0015f, bevel = 0.002f;
  std::optional<glm::vec4> hole;  // centre x, y, half width, half height (corner = min half)
  float holeCorner = 0.006f;
};
Mesh phoneCase(const CaseShape& s);

// A thin rounded slab (flat case): both faces flat, the edge rounded by a bevel.
Mesh slab(float width, float height, float thickness, float corner);

// A pillow-shaped solid of an outline scaled to `size` (half extent): flat back at -z, domed
// front bulging `bulge` above the edge. UVs map the outline's unit square to 0.5 +- uvHalf.
Mesh puffy(const Outline& o, float size, float thickness, float bulge, float uvHalf = 0.5f);

// A surface of revolution about +y of a profile of (radius, y) points, smooth normals.
Mesh lathe(const std::vector<glm::vec2>& profile, int segments = 32);
Mesh torus(float major, float minor, int segments = 32, int sides = 12);

}  // namespace assetgen
