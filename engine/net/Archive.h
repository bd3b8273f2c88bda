#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/Bytes.h"

namespace engine {

struct ArchiveFile {
  std::string name;  // relative path inside the archive, '/' separated
  Bytes data;
};

// What an archive operation did; on failure `entry` names the offending entry (if any) and
// `error` says why.
struct ArchiveResult {
  std::string error;  // empty on success
  std::string entry;
  std::vector<std::string> files;  // names written or read, in archive order
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// A .tar.gz (ustar) of regular files; names are checked with the same rules as extraction.
BytesResult makeTarGz(const std::vector<ArchiveFile>& files);
// Written to a temporary file beside `path`, then renamed over it.
ArchiveResult writeTarGz(const std::string& path, const std::vector<ArchiveFile>& files);

// What an archive may expand to unless its caller says otherwise: file contents plus 512 bytes for
// every entry.
inline constexpr uint64_t kDefaultMaxExpandedBytes = 64ull << 20;

// Reads a .tar / .tar.gz or .zip. Only regular files and folders are accepted: an entry that is a
// link or a device, or whose name is empty, absolute, contains a ".." component or a NUL, a name
// that is both a file and a folder ("a" and "a/b"), or contents that expand past
// maxExpandedBytes fail the whole archive, which is then not used at all (nothing is returned or
// written). Memory stays within the limit: a declared size past it is refused before reading.
struct ArchiveContents {
  ArchiveResult result;
  std::map<std::string, Bytes> files;  // normalised name -> bytes
};
ArchiveContents readArchive(ByteView archive, uint64_t maxExpandedBytes = kDefaultMaxExpandedBytes);
ArchiveContents readArchiveFile(const std::string& path,
                                uint64_t maxExpandedBytes = kDefaultMaxExpandedBytes);

// Extracts into `folder` (created if needed). The whole archive is checked, against the folder too
// (a link or a file where a folder has to be), before anything is created or written; each file
// is written to a temporary name and renamed into place.
ArchiveResult extractArchive(ByteView archive, const std::string& folder,
                             uint64_t maxExpandedBytes = kDefaultMaxExpandedBytes);
ArchiveResult extractArchiveFile(const std::string& path, const std::string& folder,
                                 uint64_t maxExpandedBytes = kDefaultMaxExpandedBytes);

// The normalised form of an archive entry name ("./a//b" -> "a/b"), or the reason it is refused.
struct EntryName {
  std::string name;
  std::string error;
};
EntryName checkEntryName(std::string_view raw);

}  // namespace engine
