/*
 * Writes a file by filling a uniquely named sibling and then renaming it over the target. The
 * order is open, write, commit. A non-null file_ means a temporary file is pending, and both
 * commit and abort clear it. Failures come back as text, with empty meaning success.
 */
#include "engine/net/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

// The process id keeps processes apart, the counter keeps files within one process apart.
std::string uniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return fmt::format(".part-{}-{}", ::getpid(), counter.fetch_add(1));
}

std::string errnoText() {
  return std::strerror(errno);
}

}  // namespace

std::string AtomicFile::open(const std::string& path) {
  abort();
  std::string temp = path + uniqueSuffix();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fmt::format("cannot create {}: {}", temp, errnoText());
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // Saved first, because close and unlink may overwrite errno.
    std::string why = errnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return fmt::format("cannot open {}: {}", temp, why);
  }
  path_ = path;
  temp_ = std::move(temp);
  return {};
}

std::string AtomicFile::write(ByteView bytes) {
  if (!file_) return "file is not open";
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    return fmt::format("cannot write {}: {}", temp_, errnoText());
  return {};
}

std::string AtomicFile::commit() {
  if (!file_) return "file is not open";
  // The data is forced to disk before the rename, so the target name is not switched to content
  // still waiting in buffers.
  bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  std::string why = flushed ? "" : errnoText();
  bool closed = std::fclose(file_) == 0;
  // fclose ends the stream even when it fails; clearing the pointer keeps the destructor from
  // closing it twice.
  file_ = nullptr;
  if (!flushed || !closed) {
    ::unlink(temp_.c_str());
    return fmt::format("cannot finish {}: {}", temp_, flushed ? errnoText() : why);
  }
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    why = errnoText();
    ::unlink(temp_.c_str());
    return fmt::format("cannot rename {} to {}: {}", temp_, path_, why);
  }
  return {};
}

void AtomicFile::abort() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  ::unlink(temp_.c_str());
}

std::string writeFileAtomically(const std::string& path, ByteView bytes) {
  AtomicFile f;
  std::string why = f.open(path);
  if (why.empty()) why = f.write(bytes);
  if (why.empty()) why = f.commit();
  return why;
}

}  // namespace engine
