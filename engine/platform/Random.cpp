#include "engine/platform/Random.h"

#include <algorithm>

namespace engine {

int32_t Random::range(int32_t lo, int32_t hi) {
  if (lo == hi) return lo;
  if (hi < lo) std::swap(lo, hi);
  // Unbiased: draw the offset over the span with rejection, on 64 bits so spans never overflow.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = engine_();
  while (r >= limit);
  return static_cast<int32_t>(lo + static_cast<int64_t>(r % span));
}

float Random::range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // 24 random bits over [0, 2^24] inclusive of both ends.
  uint64_t r = engine_() % ((1ULL << 24) + 1);
  float t = static_cast<float>(r) / static_cast<float>(1 << 24);
  return std::clamp(lo + (hi - lo) * t, lo, hi);
}

Random& random() {
  static Random r;
  return r;
}

}  // namespace engine
