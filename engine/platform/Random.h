#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random source. Integer draws include the lower bound and exclude the upper one;
// equal bounds give the bound, and reversed bounds draw over [hi, lo). Float draws include both
// bounds. Seedable so that tests and recorded runs repeat.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eedULL) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }

  int32_t range(int32_t lo, int32_t hi);
  float range(float lo, float hi);
  float value01() { return range(0.0f, 1.0f); }
  uint64_t nextU64() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

// The process-wide source; `--seed` reseeds it.
Random& random();

}  // namespace engine
