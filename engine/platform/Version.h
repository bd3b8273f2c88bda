#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Versions of pictures and meshes come from one process-wide counter, so a new object that lands
// at the address of a destroyed one never shows that one's version to a cache keyed by address.
inline uint64_t nextVersion() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine
