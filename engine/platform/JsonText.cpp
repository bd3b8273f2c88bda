/*
 * Parses JSON text after a depth check and reports failure as a string, leaving the value null.
 */
#include "engine/platform/JsonText.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Whether the brackets outside strings nest deeper than maxDepth; a plain scan, no recursion.
bool nestsDeeper(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Brackets inside strings do not count, so {"a":"[["} has depth 1. The escaped flag keeps \"
    // from ending a string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

JsonRead readJson(std::string_view text, int maxDepth) {
  if (nestsDeeper(text, maxDepth))
    return {{}, fmt::format("nested deeper than {} levels", maxDepth)};
  try {
    return {nlohmann::json::parse(text), {}};
  } catch (const nlohmann::json::parse_error& e) {
    // Gives only the position, because the library's message can quote the input. The specific
    // handlers must precede std::exception, their common base.
    return {{}, fmt::format("not valid JSON (near byte {})", e.byte)};
  } catch (const nlohmann::json::out_of_range&) {
    return {{}, "a number is out of range"};
  } catch (const std::exception& e) {
    return {{}, fmt::format("not readable JSON ({})", e.what())};
  }
}

}  // namespace engine
