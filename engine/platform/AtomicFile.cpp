/*
 * Puts new file content in place by rename, in two forms: a single call for bytes already in
 * memory, and a stdio-backed object taken through open, write and then commit or abort. The first
 * gives its temporary file a random ending and logs failures; the second builds the process id
 * into the name and returns failures as text. The stale-file sweep reads that id back to tell a
 * leftover from a file still being written, so the naming and parsing code must change together.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/ParseNumber.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string errnoText() {
  return std::strerror(errno);
}

// An open descriptor that is closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting whether the last buffered data made it out.
  bool close() {
    // Forgets the descriptor before closing it, so the destructor cannot close the same number a
    // second time, even when close reports an error.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may accept only part of the bytes, so the view shrinks by what went out: 10 bytes with
    // 4 accepted leave 6 for the next turn. A call interrupted by a signal is repeated.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The process umask, read without changing it (umask() would, for every thread at once).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  // Used when the status line cannot be read; a new file then gets 0666 & ~022 = 0644.
  return 022;
}

// A replaced file keeps its permissions; a new one gets the usual ones for this process.
mode_t modeFor(const fs::path& path) {
  struct stat st {};
  // st_mode also holds the file type, so the mask keeps just the permission, set-id and sticky
  // bits.
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0666 & ~currentUmask();
}

// The rename itself is only durable once the folder's entry list is on disk.
void syncFolder(const fs::path& folder) {
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

constexpr std::string_view kPartMark = ".part-";

std::string uniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return fmt::format("{}{}-{}", kPartMark, ::getpid(), counter.fetch_add(1));
}

// The writer's process id of a temporary name "<name>.part-<pid>-<n>", or 0 for other names.
pid_t partOwner(const std::string& name) {
  // For "a.bin.part-412-7" the rest is "412-7", the dash is at 3 and the result is 412.
  // "a.bin.part-412-7.txt" gives 0, because only digits may follow the dash; the sweep then leaves
  // such a file alone.
  const size_t mark = name.rfind(kPartMark);
  if (mark == std::string::npos) return 0;
  const std::string_view rest = std::string_view(name).substr(mark + kPartMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  if (rest.find_first_not_of("0123456789", dash + 1) != std::string_view::npos) return 0;
  const auto pid = parseNumber<pid_t>(rest.substr(0, dash));
  return pid && *pid > 0 ? *pid : 0;
}

bool running(pid_t pid) {
  // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but may
  // not be signalled, so it still counts as running.
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool writeFileAtomic(const fs::path& path, std::string_view bytes) {
  std::string temp = path.string() + ".tmp-XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    logError("cannot write {}: cannot create a temporary file: {}", path.string(), errnoText());
    return false;
  }
  const char* failed = nullptr;
  // mkostemp creates the file for its owner alone, so the mode is set explicitly. The chain stops
  // at the first failing step, before a later one can overwrite errno, and the rename comes last
  // so that the target changes only after the data is flushed and closed.
  if (::fchmod(fd.get(), modeFor(path)) != 0)
    failed = "cannot set permissions";
  else if (!writeAll(fd.get(), bytes))
    failed = "cannot write";
  else if (::fsync(fd.get()) != 0)
    failed = "cannot flush to disk";
  else if (!fd.close())
    failed = "cannot close";
  else if (::rename(temp.c_str(), path.c_str()) != 0)
    failed = "cannot rename over the target";
  if (failed) {
    logError("cannot write {}: {}: {}", path.string(), failed, errnoText());
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(path.parent_path());
  return true;
}

std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logError("cannot read {}: {}", path.string(), errnoText());
    return std::nullopt;
  }
  std::ostringstream out;
  // An empty file sets failbit on out, not on in, and so comes back as an empty string rather than
  // nullopt.
  out << in.rdbuf();
  if (in.bad()) {
    logError("cannot read {}: read error", path.string());
    return std::nullopt;
  }
  return std::move(out).str();
}

int removeStaleParts(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const pid_t owner = partOwner(it->path().filename().string());
    // This process counts as running, so its own unfinished files survive the sweep.
    if (owner == 0 || running(owner)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone))
      ++removed;
    else
      logWarn("cannot remove the stale part file {}: {}", it->path().string(), gone.message());
  }
  if (removed > 0) logInfo("removed {} stale part file(s) under {}", removed, folder.string());
  return removed;
}

std::string AtomicFile::open(const std::string& path) {
  // Reopening drops an uncommitted file first. file_ is then null and stays null if a step below
  // fails.
  abort();
  std::string temp = path + uniqueSuffix();
  // O_EXCL turns an existing file of that name into an error instead of truncating it.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fmt::format("cannot create {}: {}", temp, errnoText());
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // Saved first, since close and unlink may overwrite errno.
    std::string why = errnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return fmt::format("cannot open {}: {}", temp, why);
  }
  path_ = path;
  temp_ = std::move(temp);
  return {};
}

std::string AtomicFile::write(std::string_view bytes) {
  if (!file_) return "file is not open";
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    return fmt::format("cannot write {}: {}", temp_, errnoText());
  return {};
}

std::string AtomicFile::commit() {
  if (!file_) return "file is not open";
  // fflush hands the stdio buffer to the kernel, and only then can fsync push it to disk.
  bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  std::string why = flushed ? "" : errnoText();
  bool closed = std::fclose(file_) == 0;
  // Cleared on success and failure alike, so the destructor's abort does nothing and a second
  // commit reports that the file is not open.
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

}  // namespace engine
