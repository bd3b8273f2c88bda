#pragma once

#include <cstdio>
#include <string>

#include "engine/net/Bytes.h"

namespace engine {

// A file that appears under its name only when complete: bytes go to a unique temporary file in
// the same folder, and commit() renames it over the target. Dropped without commit, the temporary
// file is removed, so readers never see half a download or half an extracted file.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { abort(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Empty on success, else why the temporary file could not be made.
  std::string open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  std::string write(ByteView bytes);
  std::string commit();
  void abort();
  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return temp_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_, temp_;
};

// Whole-buffer form; empty on success, else the reason.
std::string writeFileAtomically(const std::string& path, ByteView bytes);

}  // namespace engine
