/*
 * Packs a folder tree into the archives and manifest that AssestBundleManager downloads.
 * packBundleFolder groups files by folder and hands the groups to packBundles, which builds
 * everything in memory. Writing starts after all archives have succeeded, so a packing error
 * leaves the output untouched.
 */
#include "game/content/BundlePacker.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/net/Crypto.h"
#include "engine/platform/AtomicFile.h"
#include "game/content/AssetNaming.h"

namespace game {

namespace fs = std::filesystem;

PackedBundles packBundles(const std::vector<BundleSource>& bundles) {
  PackedBundles out;
  nlohmann::json listed = nlohmann::json::array();
  for (const auto& bundle : bundles) {
    const auto checked = engine::checkEntryName(bundle.name);
    // Applies the same name check as the downloader's fetch; "pc" is reserved for the manifest
    // bundle.
    if (!checked.error.empty() || checked.name != bundle.name || bundle.name == "pc") {
      out.error = "bundle name \"" + bundle.name + "\" is not usable";
      return out;
    }
    auto archive = engine::makeTarGz(bundle.files);
    if (!archive.ok()) {
      out.error = "bundle " + bundle.name + ": " + archive.error;
      return out;
    }
    // The digest covers the compressed archive, the same bytes the downloader hashes.
    listed.push_back({{"name", bundle.name}, {"sha256", engine::sha256Hex(archive.bytes)}});
    out.files.push_back({bundle.name, std::move(archive.bytes)});
  }
  const std::string manifest = nlohmann::json{{"bundles", listed}}.dump(1);
  auto archive = engine::makeTarGz({{"AssetBundleManifest", engine::toBytes(manifest)}});
  if (!archive.ok()) {
    out.error = "manifest: " + archive.error;
    return out;
  }
  out.files.push_back({"pc", std::move(archive.bytes)});
  return out;
}

std::string packBundleFolder(const fs::path& source, const fs::path& out) {
  std::error_code ec;
  std::map<std::string, BundleSource> bundles;
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so links need their own test to be left out.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string folder = fs::relative(it->path().parent_path(), source, ec).generic_string();
    // Files lying directly in the source folder have no folder to name a bundle after and are
    // skipped.
    if (folder == "." || folder.empty()) continue;
    const auto bytes = engine::readFile(it->path());
    if (!bytes) return "cannot read " + it->path().string();
    // Folders whose paths differ only in case end up in one bundle.
    auto& bundle = bundles[toLowerAscii(folder)];
    bundle.name = toLowerAscii(folder);
    bundle.files.push_back({it->path().filename().string(), engine::toBytes(*bytes)});
  }
  if (ec) return "cannot list " + source.string() + ": " + ec.message();
  std::vector<BundleSource> list;
  for (auto& [name, bundle] : bundles) {
    // Directory iteration has no fixed order; sorting keeps it from affecting the archive and its
    // digest.
    std::ranges::sort(bundle.files, {}, &engine::ArchiveFile::name);
    list.push_back(std::move(bundle));
  }
  const auto packed = packBundles(list);
  if (!packed.ok()) return packed.error;
  // The manifest comes last in the list, so it is written once the bundles it names are in place.
  for (const auto& file : packed.files) {
    const fs::path target = out / file.name;
    fs::create_directories(target.parent_path(), ec);
    if (!engine::writeFileAtomic(target, engine::toString(file.bytes)))
      return "cannot write " + target.string();
  }
  return {};
}

}  // namespace game
