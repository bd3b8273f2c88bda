#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Walks over a parsed value (flattening, dumping) recurse, so outside text deeper than this is
// refused before it is parsed.
inline constexpr int kJsonMaxDepth = 64;

struct JsonRead {
  nlohmann::json value;
  std::string error;  // empty on success; never quotes the text, which may hold a secret
  bool ok() const { return error.empty(); }
};

// JSON text from outside (files, saves, replies): every parser failure, an out-of-range number
// included, comes back as a reason instead of an exception.
JsonRead readJson(std::string_view text, int maxDepth = kJsonMaxDepth);

}  // namespace engine
