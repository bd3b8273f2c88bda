#include "game/paint/ToolPath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/platform/Log.h"

namespace game {

namespace {
// A tool that jumps farther than this many steps in one physics step is sampled no finer.
constexpr double kMaxSamples = 1 << 20;
// A distance within float rounding of a whole number of steps counts as that many steps
// (0.05 / 0.005 in floats is a hair above 10).
constexpr double kStepTolerance = 1e-5;
}  // namespace

std::vector<glm::vec3> toolPathSamples(const glm::vec3& previous, const glm::vec3& current,
                                       float step) {
  float distance = glm::distance(current, previous);
  double ratio = static_cast<double>(distance) / step;
  double n = std::ceil(ratio - ratio * kStepTolerance);
  if (!(step > 0) || !std::isfinite(distance)) {
    engine::logWarn("tool path not sampled: distance {} with step length {}", distance, step);
    return {};
  }
  if (n > kMaxSamples) {
    engine::logWarn("tool path of {} steps sampled with {} points", n, kMaxSamples);
    n = kMaxSamples;
  }
  int count = static_cast<int>(n);
  if (count == 0) return {previous};
  std::vector<glm::vec3> out;
  out.reserve(count + 1);
  for (int i = 0; i <= count; ++i) {
    float f = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
    out.push_back(previous + (current - previous) * f);
  }
  return out;
}

void ToolPathSampler::Step(const glm::vec3& current, float step,
                           const std::function<void(const glm::vec3&)>& visit) {
  for (const glm::vec3& p : toolPathSamples(previous_, current, step)) visit(p);
  previous_ = current;
}

}  // namespace game
