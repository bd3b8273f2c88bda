#pragma once

#include <cstdio>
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

// Removes the temporary files that AtomicFile writers of processes no longer running left under
// `folder` (a crash mid-download); returns how many went. Failures are logged.
int removeStaleParts(const std::filesystem::path& folder);

// A file written piece by piece (a download) that appears under its name only when complete:
// bytes go to a unique temporary file in the same folder and commit() flushes it to disk and
// renames it over the target. Dropped without commit, the temporary file is removed.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { abort(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Each returns empty on success, else why it failed.
  std::string open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  std::string write(std::string_view bytes);
  std::string commit();
  void abort();
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_, temp_;
};

}  // namespace engine
