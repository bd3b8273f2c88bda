#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView asBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline Bytes toBytes(std::string_view s) {
  return Bytes(s.begin(), s.end());
}
inline std::string toString(ByteView b) {
  return std::string(b.begin(), b.end());
}

// Bytes or the reason there are none; net operations report failures this way instead of throwing.
struct BytesResult {
  Bytes bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
  static BytesResult failure(std::string why) { return {{}, std::move(why)}; }
};

}  // namespace engine
