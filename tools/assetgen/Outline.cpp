/*
 * Generates the points of an outline by stepping an angle evenly through one full turn around the
 * origin. Circle, star, flower and gem share a single loop and differ in their radius at a given
 * angle, while the other kinds have formulas of their own. makeOutline picks the generator. The
 * first point is not repeated at the end, so users have to join the last point to the first.
 */
#include "tools/assetgen/Outline.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Radius of a star-shaped outline by angle.
float polarRadius(OutlineKind kind, float a) {
  // The half-turn over two in the star and flower angles puts one tip or petal straight up.
  switch (kind) {
    case OutlineKind::Star:
      return glm::mix(0.55f, 1.0f, std::pow(0.5f + 0.5f * std::cos(5 * (a - kPi / 2)), 1.6f));
    case OutlineKind::Flower:
      // The absolute value folds 2.5 waves per turn into five petals, with radii from 0.78 to 1.
      return 0.78f + 0.22f * std::pow(std::abs(std::cos(2.5f * (a - kPi / 2))), 0.7f);
    case OutlineKind::Gem: {
      // A hexagon with flat top and bottom.
      float sector = kPi / 3;
      // Angle from the nearest edge middle, within 30 degrees either way. Adding 4 pi, twelve
      // whole sectors, keeps fmod off negative input. The radius is then cos 30 = 0.866 at an edge
      // middle and 1 at a corner.
      float local = std::fmod(a + sector / 2 + 4 * kPi, sector) - sector / 2;
      return std::cos(sector / 2) / std::cos(local);
    }
    default:
      return 1.0f;
  }
}

Outline fromPolar(OutlineKind kind, int n) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    o.push_back(glm::vec2(std::cos(a), std::sin(a)) * polarRadius(kind, a));
  }
  return o;
}

Outline heart(int n) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * i / n;
    float s = std::sin(t);
    float x = 16 * s * s * s;
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    o.push_back(glm::vec2(x, y + 2.5f) / 17.0f);
  }
  std::reverse(o.begin(), o.end());  // the parametric form runs clockwise
  // Round off the cusp between the lobes, so that rings scaled towards the centre never fold.
  for (int pass = 0; pass < 6; ++pass) {
    // Neighbours are read from the untouched o, so the result does not depend on the order of
    // points.
    Outline s = o;
    for (size_t i = 0; i < o.size(); ++i)
      s[i] = (o[(i + o.size() - 1) % o.size()] + 2.0f * o[i] + o[(i + 1) % o.size()]) * 0.25f;
    o = s;
  }
  return o;
}

Outline cloud(int n) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    float bumps = 0.12f * std::abs(std::sin(3.0f * a)) + 0.05f * std::abs(std::sin(7.0f * a));
    float r = 0.84f + bumps;
    o.push_back(glm::vec2(std::cos(a) * 1.12f, std::sin(a) * 0.82f) * r / 1.1f);
  }
  return o;
}

Outline drop(int n) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    // Zero in the lower half, which stays round, and 1 at the top, where the height becomes 0.72 +
    // 0.34 - 0.1 = 0.96.
    float tip = std::pow(std::max(0.0f, std::sin(a)), 6.0f);
    o.push_back(glm::vec2(std::cos(a) * (0.72f - 0.2f * tip), std::sin(a) * (0.72f + 0.34f * tip)) -
                glm::vec2(0, 0.1f));
  }
  return o;
}

Outline roundSquare(int n) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    float c = std::cos(a), s = std::sin(a);
    // A superellipse: a square with soft corners.
    float r = std::pow(std::pow(std::abs(c), 4.0f) + std::pow(std::abs(s), 4.0f), -0.25f);
    o.push_back(glm::vec2(c, s) * r * 0.82f);
  }
  return o;
}

}  // namespace

Outline makeOutline(OutlineKind kind, int samples) {
  switch (kind) {
    case OutlineKind::Heart:
      return heart(samples);
    case OutlineKind::Cloud:
      return cloud(samples);
    case OutlineKind::Drop:
      return drop(samples);
    case OutlineKind::RoundSquare:
      return roundSquare(samples);
    default:
      return fromPolar(kind, samples);
  }
}

float outlineRadius(const Outline& o) {
  float r = 0.0f;
  for (auto& p : o) r = std::max(r, glm::length(p));
  return r;
}

}  // namespace assetgen
