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

// Reads a .tar / .tar.gz or .zip. Only regular files and folders are accepted: an entry that is a
// link or a device, or whose name is empty, absolute, contains a ".." component or a NUL, fails
// the whole archive, which is then not used at all (nothing is returned or written).
struct ArchiveContents {
  ArchiveResult result;
  std::map<std::string, Bytes> files;  // normalised name -> bytes
};
ArchiveContents readArchive(ByteView archive);
ArchiveContents readArchiveFile(const std::string& path);

// Extracts into `folder` (created if needed). Every entry is checked before the first file is
// written; each file is written to a temporary name and renamed into place.
ArchiveResult extractArchive(ByteView archive, const std::string& folder);
ArchiveResult extractArchiveFile(const std::string& path, const std::string& folder);

// The normalised form of an archive entry name ("./a//b" -> "a/b"), or the reason it is refused.
struct EntryName {
  std::string name;
  std::string error;
};
EntryName checkEntryName(std::string_view raw);

}  // namespace engine
