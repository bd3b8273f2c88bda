/*
 * Packs named buffers into a gzipped tar, and unpacks tar or zip archives into memory or a folder.
 * readArchive() checks each entry's kind, name and size and gives up the whole result at the first
 * refusal. Only a complete result reaches writeContents(), which compares it with the target
 * folder and then writes. Packing and unpacking both normalize names with checkEntryName(), so
 * later steps work on clean relative paths with single slashes.
 */
#include "engine/net/Archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using ReadHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteHandle = std::unique_ptr<archive, decltype(&archive_write_free)>;
using EntryHandle = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Charged against the size limit for each entry, on top of its data. With a limit of 5120, ten
// empty entries fit and the eleventh, bringing the total to 5632, is refused.
constexpr uint64_t kEntryCost = 512;

std::string archiveError(archive* a) {
  const char* s = archive_error_string(a);
  return s ? s : "unknown archive error";
}

// Why an entry of this kind is refused, or nullptr for regular files and folders.
const char* refusedKind(archive_entry* e) {
  // Link targets are stored apart from the file type, so a hard link could pass the switch below
  // as a regular file.
  if (archive_entry_hardlink(e)) return "hard link";
  if (archive_entry_symlink(e)) return "symbolic link";
  switch (archive_entry_filetype(e)) {
    case AE_IFREG:
    case AE_IFDIR:
      return nullptr;
    case AE_IFLNK:
      return "symbolic link";
    case AE_IFCHR:
      return "character device";
    case AE_IFBLK:
      return "block device";
    case AE_IFIFO:
      return "FIFO";
    case AE_IFSOCK:
      return "socket";
    default:
      return "unsupported entry type";
  }
}

ArchiveResult failed(std::string entry, std::string why) {
  ArchiveResult r;
  r.entry = std::move(entry);
  // An empty entry name means the problem concerns the archive as a whole, and the message then
  // has no entry prefix.
  r.error = r.entry.empty() ? std::move(why) : fmt::format("entry \"{}\": {}", r.entry, why);
  logWarn("archive: {}", r.error);
  return r;
}

BytesResult writeFailure(std::string why) {
  logWarn("archive: cannot write: {}", why);
  return BytesResult::failure(std::move(why));
}

// Reads the entry's data, at most `budget` bytes of it; past that it stops with `tooBig`.
std::string readEntryData(archive* a, Bytes& out, uint64_t budget, const std::string& tooBig) {
  uint8_t buf[64 * 1024];
  for (;;) {
    la_ssize_t n = archive_read_data(a, buf, sizeof buf);
    if (n == 0) return {};
    // Negative values include libarchive's warnings, so a warning while reading data also fails
    // the entry.
    if (n < 0) return archiveError(a);
    // Tested before appending, so out never outgrows budget and the subtraction cannot wrap. With
    // a budget of 100000 and 65536 bytes taken, a chunk of 40000 is refused because only 34464
    // remain.
    if (static_cast<uint64_t>(n) > budget - out.size()) return tooBig;
    out.insert(out.end(), buf, buf + n);
  }
}

// A name that is a file and also holds other entries ("a" and "a/b") cannot be written.
std::string fileAndFolder(const std::vector<std::string>& files,
                          const std::set<std::string>& folders) {
  std::set<std::string> names(files.begin(), files.end());
  for (const std::string& name : files) {
    // Walks the parents of the name: "a/b/c" looks up "a" and then "a/b".
    for (size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string parent = name.substr(0, slash);
      if (names.contains(parent)) return parent;
    }
    if (folders.contains(name)) return name;
  }
  return {};
}

bool isInside(const fs::path& child, const fs::path& root) {
  // Compares whole path components, so /data/out2 is not inside /data/out, as a string prefix test
  // would claim. The root counts as inside itself, which files at the top level need. Links are
  // not resolved here, so both paths must already be canonical.
  auto [r, c] = std::mismatch(root.begin(), root.end(), child.begin(), child.end());
  return r == root.end();
}

}  // namespace

// Drops empty and "." parts, so "./a//b/" becomes "a/b". A ".." is refused wherever it stands,
// even in "a/../b", which would stay inside. A name with nothing left gives "empty name", a text
// readArchive() compares against.
EntryName checkEntryName(std::string_view raw) {
  if (raw.empty()) return {"", "empty name"};
  if (raw.find('\0') != std::string_view::npos) return {"", "NUL in name"};
  if (raw.front() == '/') return {"", "absolute path"};
  std::string name;
  size_t start = 0;
  // The bound includes raw.size() so that a trailing slash yields one last empty part; start then
  // moves past the end and the loop stops.
  while (start <= raw.size()) {
    size_t end = std::min(raw.find('/', start), raw.size());
    std::string_view part = raw.substr(start, end - start);
    if (part == "..") return {"", "\"..\" leaves the folder"};
    if (!part.empty() && part != ".") {
      if (!name.empty()) name += '/';
      name += part;
    }
    start = end + 1;
  }
  if (name.empty()) return {"", "empty name"};
  return {std::move(name), {}};
}

BytesResult makeTarGz(const std::vector<ArchiveFile>& files) {
  // Declared before the handle so that it is destroyed after it: on an early return, freeing the
  // handle may still flush data into this buffer.
  Bytes out;
  WriteHandle a(archive_write_new(), archive_write_free);
  archive_write_add_filter_gzip(a.get());
  archive_write_set_format_pax_restricted(a.get());
  archive_write_set_options(a.get(), "gzip:!timestamp");  // same files, same bytes
  auto append = [](archive*, void* client, const void* buf, size_t n) -> la_ssize_t {
    auto* dst = static_cast<Bytes*>(client);
    dst->insert(dst->end(), static_cast<const uint8_t*>(buf), static_cast<const uint8_t*>(buf) + n);
    return static_cast<la_ssize_t>(n);
  };
  if (archive_write_open(a.get(), &out, nullptr, append, nullptr) != ARCHIVE_OK)
    return writeFailure(archiveError(a.get()));
  for (const ArchiveFile& f : files) {
    EntryName n = checkEntryName(f.name);
    if (!n.error.empty()) return writeFailure(fmt::format("entry \"{}\": {}", f.name, n.error));
    EntryHandle e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(e.get(), n.name.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    // A fixed mode, with no time or owner set, leaves the output dependent on the names, data and
    // order of the files.
    archive_entry_set_perm(e.get(), 0644);
    // The tar header precedes the data and states its length, so the size has to be set before the
    // header is written.
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(f.data.size()));
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        (!f.data.empty() && archive_write_data(a.get(), f.data.data(), f.data.size()) < 0))
      return writeFailure(fmt::format("entry \"{}\": {}", f.name, archiveError(a.get())));
  }
  // Closing writes the end of the tar and the remaining compressed data, so out is complete only
  // after this succeeds.
  if (archive_write_close(a.get()) != ARCHIVE_OK) return writeFailure(archiveError(a.get()));
  return {std::move(out), {}};
}

ArchiveResult writeTarGz(const std::string& path, const std::vector<ArchiveFile>& files) {
  BytesResult tar = makeTarGz(files);
  if (!tar) return {tar.error, {}, {}};  // already logged
  if (!writeFileAtomic(path, toString(tar.bytes))) return failed("", "cannot write " + path);
  ArchiveResult r;
  for (const ArchiveFile& f : files) r.files.push_back(checkEntryName(f.name).name);
  return r;
}

ArchiveContents readArchive(ByteView bytes, uint64_t maxExpandedBytes) {
  ArchiveContents out;
  ReadHandle a(archive_read_new(), archive_read_free);
  archive_read_support_filter_gzip(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_zip(a.get());
  if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    out.result = failed("", "not a readable archive: " + archiveError(a.get()));
    return out;
  }
  const std::string tooBig = fmt::format("expands past {} bytes", maxExpandedBytes);
  uint64_t used = 0;
  // Kept only for the file-and-folder check at the end. Folder entries are not part of the result,
  // so an empty folder in the archive is not created on extraction.
  std::set<std::string> folders;
  archive_entry* e = nullptr;
  for (;;) {
    int rc = archive_read_next_header(a.get(), &e);
    if (rc == ARCHIVE_EOF) break;
    // An entry that comes with a warning is still usable; the codes below ARCHIVE_WARN mean the
    // read failed.
    if (rc < ARCHIVE_WARN) {
      out = {failed("", "damaged archive: " + archiveError(a.get())), {}};
      return out;
    }
    const char* raw = archive_entry_pathname_utf8(e);
    // The UTF-8 form is missing when the name cannot be converted; the stored bytes are used then.
    if (!raw) raw = archive_entry_pathname(e);
    std::string rawName = raw ? raw : "";
    // Every entry costs a header's worth, so that a flood of empty entries is bounded too.
    used += kEntryCost;
    if (used > maxExpandedBytes) return {failed(rawName, tooBig), {}};
    if (const char* kind = refusedKind(e))
      return {failed(rawName, std::string(kind) + " refused"), {}};
    EntryName n = checkEntryName(rawName);
    if (archive_entry_filetype(e) == AE_IFDIR) {
      // A folder entry such as "./" stands for the archive's root and normalizes to nothing, so it
      // is passed over instead of refused.
      if (!n.error.empty() && n.error != "empty name") return {failed(rawName, n.error), {}};
      if (n.error.empty()) folders.insert(n.name);
      continue;
    }
    if (!n.error.empty()) return {failed(rawName, n.error), {}};
    // Cannot wrap, because used was checked against the limit just above.
    const uint64_t budget = maxExpandedBytes - used;
    // A declared size says at once what a sparse or compressed entry would grow to.
    if (archive_entry_size_is_set(e) && static_cast<uint64_t>(archive_entry_size(e)) > budget)
      return {failed(rawName, tooBig), {}};
    Bytes data;
    if (std::string why = readEntryData(a.get(), data, budget, tooBig); !why.empty())
      return {failed(rawName, why), {}};
    used += data.size();
    // When a name repeats, the later data replaces the earlier and the name stays listed once, at
    // its first place. Both copies count towards the limit.
    auto [it, added] = out.files.insert_or_assign(n.name, std::move(data));
    if (added) out.result.files.push_back(n.name);
  }
  // Runs after the loop because the clashing entries can come in either order.
  if (std::string both = fileAndFolder(out.result.files, folders); !both.empty())
    return {failed(both, "is both a file and a folder"), {}};
  return out;
}

ArchiveContents readArchiveFile(const std::string& path, uint64_t maxExpandedBytes) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) return {failed("", fmt::format("cannot read {}: {}", path, ec.message())), {}};
  Bytes bytes(size);
  std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  // A file that yields fewer bytes than its reported size is a failure, not a shorter archive.
  if (!f || std::fread(bytes.data(), 1, size, f.get()) != size)
    return {failed("", fmt::format("cannot read {}", path)), {}};
  return readArchive(bytes, maxExpandedBytes);
}

namespace {

// Why `name` cannot be written under root as it stands: a link or a file where a folder has to
// be, or a folder where the file goes. Nothing is created.
std::string blocked(const fs::path& root, const std::string& name) {
  fs::path at = root;
  const fs::path relative(name);
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    at /= *part;
    std::error_code ec;
    // symlink_status() does not follow links, so a link is seen as itself even when its target is
    // missing.
    const fs::file_status st = fs::symlink_status(at, ec);
    // Below the first missing part nothing can exist, so nothing further can be in the way.
    if (!fs::exists(st)) return {};
    const bool last = std::next(part) == relative.end();
    if (fs::is_symlink(st) && !last) return "a link in the folder is in the way";
    if (last && fs::is_directory(st)) return "a folder is in the way";
    if (!last && !fs::is_directory(st)) return "a file is in the way";
  }
  return {};
}

ArchiveResult writeContents(ArchiveContents contents, const std::string& folder) {
  // A failed read is handed back before the folder is created.
  if (!contents.result) return contents.result;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // canonical() needs an existing path, so a folder that could not be created is reported through
  // its error.
  fs::path root = fs::canonical(folder, ec);
  if (ec) return failed("", fmt::format("cannot use folder {}: {}", folder, ec.message()));
  // The whole archive is checked against the folder before the first write.
  for (const std::string& name : contents.result.files)
    if (std::string why = blocked(root, name); !why.empty()) return failed(name, why);
  // Files are written one at a time; when one fails, those written before it stay in the folder.
  for (const std::string& name : contents.result.files) {
    fs::path target = root / name;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return failed(name, ec.message());
    // A link that appeared since the check must not carry a file out of the folder either.
    fs::path parent = fs::canonical(target.parent_path(), ec);
    if (ec || !isInside(parent, root)) return failed(name, "path leaves the folder");
    // Each listed name was added together with its data, so this lookup finds an existing entry.
    if (!writeFileAtomic(target, toString(contents.files[name])))
      return failed(name, "cannot write " + target.string());
  }
  return contents.result;
}

}  // namespace

ArchiveResult extractArchive(ByteView archiveBytes, const std::string& folder,
                             uint64_t maxExpandedBytes) {
  return writeContents(readArchive(archiveBytes, maxExpandedBytes), folder);
}

ArchiveResult extractArchiveFile(const std::string& path, const std::string& folder,
                                 uint64_t maxExpandedBytes) {
  return writeContents(readArchiveFile(path, maxExpandedBytes), folder);
}

}  // namespace engine
