/*
 * Builds triangle meshes from rings of points. phoneCase, slab and puffy make closed loops of
 * equal length, which bands stitches into strips; section then fixes the winding and only after
 * that computes normals. append joins the sections without welding them, so edges between sections
 * stay hard, and planarUv runs last because the sections carry no coordinates. lathe and torus
 * instead write normals and coordinates from their formulas and turn the triangles to agree with
 * those normals.
 */
#include "tools/assetgen/MeshBuild.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

namespace assetgen {
namespace {

using glm::vec2;
using glm::vec3;
using Loop = std::vector<vec3>;

constexpr float kPi = 3.14159265358979f;
constexpr int kAround = 160;  // samples around a case outline

// Signed distance to a rounded rectangle around the origin, negative inside. r must not exceed
// either half extent. With half (3, 2) and r 1, the point (3, 0) gives q = (1, -1) and 1 + 0 - 1 =
// 0, which is on the edge.
float roundRectSdf(vec2 p, vec2 half, float r) {
  vec2 q = glm::abs(p) - half + r;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Where a ray from `origin` (inside) leaves the zero set of `sdf`.
vec2 rayExit(const std::function<float(vec2)>& sdf, vec2 origin, vec2 dir) {
  // lo stays inside and hi is doubled until it is outside, so a zero `dir` or an unbounded shape
  // would never end the loop.
  float lo = 0.0f, hi = 1.0f;
  while (sdf(origin + dir * hi) < 0.0f) hi *= 2.0f;
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (lo + hi);
    (sdf(origin + dir * mid) < 0.0f ? lo : hi) = mid;
  }
  return origin + dir * (0.5f * (lo + hi));
}

// Sample i has the same angle in every loop cast from one origin, so equal indices line up when
// loops are joined. The angle 2 pi is not sampled again, as bands closes the loop by wrapping the
// index.
Loop loopAt(const std::function<float(vec2)>& sdf, vec2 origin, float z) {
  Loop l;
  for (int i = 0; i < kAround; ++i) {
    float a = 2 * kPi * i / kAround;
    vec2 p = rayExit(sdf, origin, vec2(std::cos(a), std::sin(a)));
    l.emplace_back(p, z);
  }
  return l;
}

// Repeating the point lets lerpLoop pair it with a full loop; bands later stores the collapsed
// loop as a single vertex.
Loop pointLoop(vec3 p, size_t n) {
  return Loop(n, p);
}

Loop lerpLoop(const Loop& a, const Loop& b, float t) {
  Loop l(a.size());
  for (size_t i = 0; i < a.size(); ++i) l[i] = glm::mix(a[i], b[i], t);
  return l;
}

// Compares the first two points only, so a real loop must not begin with a doubled point, or it
// would shrink to one vertex.
bool degenerate(const Loop& l) {
  return glm::length(l[0] - l[1]) < 1e-9f;
}

// Strips between consecutive closed loops of equal length; a degenerate first loop becomes a fan.
Mesh bands(const std::vector<Loop>& loops) {
  Mesh m;
  size_t n = loops.front().size();
  for (size_t li = 0; li < loops.size(); ++li) {
    const Loop& l = loops[li];
    bool single = degenerate(l);
    auto base = static_cast<uint32_t>(m.positions.size());
    if (single)
      m.positions.push_back(l[0]);
    else
      m.positions.insert(m.positions.end(), l.begin(), l.end());
    if (li == 0) continue;
    const Loop& prev = loops[li - 1];
    bool prevSingle = degenerate(prev);
    // First vertex of the previous loop: one back if that was a point, n back otherwise. A point
    // followed by two rings of 160 has bases 0, 1 and 161, so pb is 0 and then 1.
    uint32_t pb = prevSingle ? base - 1 : base - static_cast<uint32_t>(n);
    for (size_t k = 0; k < n; ++k) {
      uint32_t k1 = static_cast<uint32_t>((k + 1) % n), k0 = static_cast<uint32_t>(k);
      // The fan uses n vertices from base on, so two collapsed loops must not follow each other.
      if (prevSingle) {
        m.indices.insert(m.indices.end(), {pb, base + k0, base + k1});
      } else if (single) {
        m.indices.insert(m.indices.end(), {pb + k0, pb + k1, base});
      } else {
        m.indices.insert(m.indices.end(), {pb + k0, pb + k1, base + k1});
        m.indices.insert(m.indices.end(), {pb + k0, base + k1, base + k0});
      }
    }
  }
  return m;
}

// A flat ring region from `inner` (or a point) to `outer`, in a few rings so that no triangle is
// a long sliver.
std::vector<Loop> capLoops(const Loop& inner, const Loop& outer, int rings = 4) {
  std::vector<Loop> loops;
  for (int j = 0; j <= rings; ++j) loops.push_back(lerpLoop(inner, outer, float(j) / rings));
  return loops;
}

Mesh section(const std::vector<Loop>& loops, const std::function<vec3(vec3)>& outward) {
  Mesh m = bands(loops);
  orient(m, outward);
  m.recalculateNormals();
  return m;
}

vec3 radial(vec3 p) {
  return vec3(p.x, p.y, 0.0f);
}

// Like orient, but judged by the stored normals, which must be filled in first. Zero-area
// triangles, as lathe makes where a profile touches the axis, give 0 and stay as they are.
void orientToNormals(Mesh& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    vec3 want = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, want) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

}  // namespace

void append(Mesh& a, const Mesh& b) {
  auto base = static_cast<uint32_t>(a.positions.size());
  a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
  a.normals.insert(a.normals.end(), b.normals.begin(), b.normals.end());
  // Coordinates stay matched to vertices only if both meshes have a full set or neither has one;
  // otherwise planarUv must follow.
  a.uvs.insert(a.uvs.end(), b.uvs.begin(), b.uvs.end());
  for (uint32_t i : b.indices) a.indices.push_back(base + i);
}

Mesh transformed(Mesh m, const glm::mat4& t) {
  // The inverse transpose keeps normals perpendicular under uneven scaling. It needs an invertible
  // t, and the cut to 3x3 leaves out the translation.
  glm::mat3 nt = glm::inverseTranspose(glm::mat3(t));
  for (auto& p : m.positions) p = vec3(t * glm::vec4(p, 1.0f));
  for (auto& n : m.normals) n = glm::normalize(nt * n);
  return m;
}

void planarUv(Mesh& m, vec2 lo, vec2 hi) {
  m.uvs.clear();
  for (auto& p : m.positions)
    m.uvs.push_back(glm::clamp((vec2(p) - lo) / (hi - lo), vec2(0.0f), vec2(1.0f)));
}

// Changes indices only, so it has to run before normals are computed from the faces.
void orient(Mesh& m, const std::function<vec3(vec3)>& outward) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    vec3 face = glm::cross(pb - pa, pc - pa);
    if (glm::dot(face, outward((pa + pb + pc) / 3.0f)) < 0.0f)
      std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

Mesh phoneCase(const CaseShape& s) {
  vec2 half(s.width * 0.5f, s.height * 0.5f);
  auto outer = [&](vec2 p) { return roundRectSdf(p, half, s.corner); };
  auto inset = [&](float by) { return [&, by](vec2 p) { return outer(p) + by; }; };
  // All loops are cast from the opening's centre, so that opening and rim samples pair up along
  // the same rays. The centre must therefore lie inside the inset outlines too.
  vec2 c = s.hole ? vec2(s.hole->x, s.hole->y) : vec2(0.0f);
  float top = s.depth * 0.5f, bottom = -top, floorZ = top - s.back;

  Loop rimTop = loopAt(inset(s.bevel), c, top);
  Loop edgeTop = loopAt(outer, c, top - s.bevel);
  Loop edgeBottom = loopAt(outer, c, bottom);
  Loop lipInner = loopAt(inset(s.wall), c, bottom);
  Loop floorEdge = loopAt(inset(s.wall), c, floorZ);
  Loop holeTop = pointLoop(vec3(c, top), kAround), holeFloor = pointLoop(vec3(c, floorZ), kAround);
  if (s.hole) {
    vec2 hh(s.hole->z, s.hole->w);
    // Capped because roundRectSdf needs it: a half height of 0.004 reduces a corner of 0.006 to
    // 0.004.
    float hr = std::min({s.holeCorner, hh.x, hh.y});
    auto hole = [=](vec2 p) { return roundRectSdf(p - c, hh, hr); };
    holeTop = loopAt(hole, c, top);
    holeFloor = loopAt(hole, c, floorZ);
  }

  Mesh m;
  // In each section `outward` points out of the material: the inner floor faces the open side at
  // -z, the inner walls face the axis, and the opening's walls face its centre.
  append(m, section(capLoops(holeTop, rimTop), [](vec3) { return vec3(0, 0, 1); }));
  append(m, section({rimTop, edgeTop, edgeBottom}, radial));
  append(m, section({edgeBottom, lipInner}, [](vec3) { return vec3(0, 0, -1); }));
  append(m, section({lipInner, floorEdge}, [](vec3 p) { return -radial(p); }));
  append(m, section(capLoops(holeFloor, floorEdge), [](vec3) { return vec3(0, 0, -1); }));
  if (s.hole)
    append(m, section({holeTop, holeFloor}, [c](vec3 p) { return vec3(c - vec2(p), 0.0f); }));
  planarUv(m, -half, half);
  m.touch();
  return m;
}

Mesh slab(float width, float height, float thickness, float corner) {
  vec2 half(width * 0.5f, height * 0.5f);
  // The first limit leaves at least a fifth of the thickness as straight edge, the second keeps
  // the inset outline rounded. A slab 0.004 thick gets a bevel of at most 0.0016.
  float bevel = std::min(thickness * 0.4f, corner * 0.5f);
  auto outer = [=](vec2 p) { return roundRectSdf(p, half, corner); };
  auto inset = [=](vec2 p) { return outer(p) + bevel; };
  float top = thickness * 0.5f;
  Loop frontEdge = loopAt(inset, vec2(0), top), backEdge = loopAt(inset, vec2(0), -top);
  Loop upper = loopAt(outer, vec2(0), top - bevel), lower = loopAt(outer, vec2(0), -top + bevel);
  Mesh m;
  append(m, section(capLoops(pointLoop(vec3(0, 0, top), kAround), frontEdge),
                    [](vec3) { return vec3(0, 0, 1); }));
  append(m, section({frontEdge, upper, lower, backEdge}, radial));
  append(m, section(capLoops(pointLoop(vec3(0, 0, -top), kAround), backEdge),
                    [](vec3) { return vec3(0, 0, -1); }));
  planarUv(m, -half, half);
  m.touch();
  return m;
}

Mesh puffy(const Outline& o, float size, float thickness, float bulge, float uvHalf) {
  // Each ring is the outline shrunk towards the origin, so the outline must be star-shaped around
  // it, or triangles would fold over.
  auto ring = [&](float q, float z) {
    Loop l;
    for (auto& p : o) l.emplace_back(p * q * size, z);
    return l;
  };
  float top = thickness * 0.5f;
  std::vector<Loop> dome;
  constexpr int kRings = 8;
  for (int j = 0; j <= kRings; ++j) {
    float q = float(j) / kRings;
    // An elliptical dome: the full bulge at the centre, 0.866 of it at q = 0.5, none at the edge,
    // where it meets the side wall. A negative bulge dents the front.
    dome.push_back(ring(q, top + bulge * std::sqrt(std::max(0.0f, 1.0f - q * q))));
  }
  Mesh m;
  append(m, section(dome, [](vec3) { return vec3(0, 0, 1); }));
  append(m, section({ring(1, top), ring(1, -top)}, radial));
  append(m,
         section(capLoops(ring(0, -top), ring(1, -top), 2), [](vec3) { return vec3(0, 0, -1); }));
  // With uvHalf 0.42, h is about 1.19 times size, so an outline point at x = 1 lands at u = 0.92.
  vec2 h(size / (2.0f * uvHalf));
  planarUv(m, -h, h);
  m.touch();
  return m;
}

Mesh lathe(const std::vector<vec2>& profile, int segments) {
  Mesh m;
  size_t n = profile.size();
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
  for (size_t i = 0; i < n; ++i) {
    // A repeated point makes a hard edge: each copy takes the tangent of its own side.
    vec2 prev = profile[i > 0 ? i - 1 : i], next = profile[i + 1 < n ? i + 1 : i];
    if (i + 1 < n && profile[i + 1] == profile[i]) next = profile[i];
    if (i > 0 && profile[i - 1] == profile[i]) prev = profile[i];
    vec2 t = next - prev;
    // Turns the tangent clockwise: going up, (0, 1), gives the outward (1, 0). The profile must
    // therefore run from the bottom up the outside; listed the other way, normals and faces would
    // point inward.
    vec2 n2 = glm::length(t) > 0 ? glm::normalize(vec2(t.y, -t.x)) : vec2(1, 0);
    // The first column is repeated at the end, so that u reaches 1 there instead of running back
    // to 0.
    for (int j = 0; j <= segments; ++j) {
      float a = 2 * kPi * j / segments;
      vec3 dir(std::cos(a), 0.0f, -std::sin(a));
      m.positions.push_back(dir * profile[i].x + vec3(0, profile[i].y, 0));
      m.normals.push_back(glm::normalize(dir * n2.x + vec3(0, n2.y, 0)));
      m.uvs.emplace_back(float(j) / segments, along.back() > 0 ? along[i] / along.back() : 0.0f);
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      if (profile[i] == profile[i + 1]) continue;
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  orientToNormals(m);
  m.touch();
  return m;
}

// The ring lies in the xy plane, and `major` reaches to the middle of the tube, so the outer
// radius is major + minor. Both seams have doubled vertices for the texture's sake.
Mesh torus(float major, float minor, int segments, int sides) {
  Mesh m;
  for (int j = 0; j <= segments; ++j) {
    float a = 2 * kPi * j / segments;
    vec3 centre(std::cos(a) * major, std::sin(a) * major, 0.0f);
    vec3 out(std::cos(a), std::sin(a), 0.0f);
    for (int k = 0; k <= sides; ++k) {
      float b = 2 * kPi * k / sides;
      vec3 n = out * std::cos(b) + vec3(0, 0, std::sin(b));
      m.positions.push_back(centre + n * minor);
      m.normals.push_back(n);
      m.uvs.emplace_back(float(j) / segments, float(k) / sides);
    }
  }
  auto row = static_cast<uint32_t>(sides + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
      uint32_t a = j * row + k, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  orientToNormals(m);
  m.touch();
  return m;
}

}  // namespace assetgen
