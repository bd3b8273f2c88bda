#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `bytes` through a temporary file in the same folder that is
// flushed to disk and then renamed over the target, so that after a crash the file holds either
// its old or its new content, never a part. The folder must exist. Failures are logged; returns
// whether the new content is in place.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The whole content of a file; failures are logged and give nullopt.
std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace engine
