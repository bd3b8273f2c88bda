#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/net/Archive.h"
#include "engine/net/Bytes.h"

namespace game {

// Makes what the content server serves under its StreamingAssets path: one .tar.gz per bundle,
// named by the bundle, and the manifest bundle "pc" listing every bundle with its SHA-256, in the
// layout AssestBundleManager reads.
struct BundleSource {
  std::string name;  // manifest name, lower case, '/'-separated
  std::vector<engine::ArchiveFile> files;
};
struct PackedFile {
  std::string name;  // path under StreamingAssets
  engine::Bytes bytes;
};
struct PackedBundles {
  std::vector<PackedFile> files;  // the bundles, then "pc"
  std::string error;              // empty on success
  bool ok() const { return error.empty(); }
};
PackedBundles packBundles(const std::vector<BundleSource>& bundles);

// Every folder under `source` that directly holds regular files is one bundle, named by its path
// relative to `source` in lower case, holding those files (not its subfolders'). The result is
// written under `out`. Returns the reason on failure, empty on success.
std::string packBundleFolder(const std::filesystem::path& source, const std::filesystem::path& out);

}  // namespace game
