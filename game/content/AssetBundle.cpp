/*
 * Turns a downloaded archive into an in-memory bundle and serves its contents by kind. fromArchive
 * unpacks everything into files_ and reads the optional description into the template and scene
 * lists; a failure in either step yields no bundle at all. The readers then work from files_,
 * picking media by extension and naming them by stem, and decode anew on every call. Unload
 * empties the contents, after which the readers find nothing.
 */
#include "game/content/AssetBundle.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/net/Archive.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/content/AssetNaming.h"

namespace game {

namespace {

constexpr std::string_view kDescription = "bundle.json";
constexpr std::string_view kPictureExtensions[] = {".png", ".jpg", ".jpeg"};
constexpr std::string_view kSoundExtensions[] = {".wav", ".ogg"};

// "ui/a.b.png" gives "a.b": the folder goes first, so a dot in a folder name cannot be taken for
// the extension.
std::string stem(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const auto dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

bool hasExtension(std::string_view path, std::span<const std::string_view> extensions) {
  const std::string lower = toLowerAscii(path);
  return std::ranges::any_of(extensions, [&](std::string_view e) { return lower.ends_with(e); });
}

// Files of the given extensions, ordered by their stem (ties by path).
std::vector<const std::pair<const std::string, engine::Bytes>*> filesOf(
    const std::map<std::string, engine::Bytes>& files, std::span<const std::string_view> ext) {
  // The pointers refer to entries of the caller's map and hold only while those entries exist. The
  // map iterates by path, so the stable sort leaves equal stems in path order.
  std::vector<const std::pair<const std::string, engine::Bytes>*> out;
  for (const auto& entry : files)
    if (hasExtension(entry.first, ext)) out.push_back(&entry);
  std::ranges::stable_sort(out, {}, [](const auto* e) { return stem(e->first); });
  return out;
}

// A missing key means an empty list, while a value that is not a list, or an item that is not a
// string, throws. fromArchive catches that and refuses the bundle.
std::vector<std::string> stringList(const nlohmann::json& doc, const char* key) {
  std::vector<std::string> out;
  if (!doc.contains(key)) return out;
  if (!doc[key].is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  for (const auto& item : doc[key]) out.push_back(item.get<std::string>());
  return out;
}

}  // namespace

uint64_t AssetBundle::maxBundleBytes() {
  // Zero and negative settings fall back to the default of 16 << 20, which is 16,777,216 bytes.
  const int64_t limit = engine::settings().getInt("content.max_bundle_bytes", kDefaultMaxBytes);
  if (limit > 0) return static_cast<uint64_t>(limit);
  engine::logWarn("content.max_bundle_bytes = {} is not a size; using {}", limit, kDefaultMaxBytes);
  return kDefaultMaxBytes;
}

std::shared_ptr<AssetBundle> AssetBundle::fromArchive(std::string name, engine::ByteView archive,
                                                      std::string& error) {
  auto contents = engine::readArchive(archive, maxBundleBytes());
  if (!contents.result.ok()) {
    error = contents.result.entry.empty()
                ? contents.result.error
                : contents.result.error + " (entry \"" + contents.result.entry + "\")";
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  bundle->files_ = std::move(contents.files);
  // The description may be absent, but one that is present and malformed refuses the whole bundle,
  // so its lists are never partly filled.
  if (auto it = bundle->files_.find(std::string(kDescription)); it != bundle->files_.end()) {
    try {
      const auto doc = nlohmann::json::parse(it->second.begin(), it->second.end());
      bundle->templates_ = stringList(doc, "templates");
      bundle->scenes_ = stringList(doc, "scenes");
    } catch (const std::exception& e) {
      error = std::string("bundle.json is malformed: ") + e.what();
      return nullptr;
    }
  }
  return bundle;
}

std::vector<CatalogImage> AssetBundle::textures() const {
  std::vector<CatalogImage> out;
  // Pictures that fail to decode leave no gap, so positions in the result can differ from
  // positions among the files.
  for (const auto* file : filesOf(files_, kPictureExtensions)) {
    auto image = engine::decodeImage(file->second.data(), file->second.size());
    if (!image) {
      engine::logError("bundle {}: {} is not a picture we can decode; left out", name_,
                       file->first);
      continue;
    }
    out.push_back({stem(file->first), std::make_shared<const engine::Image>(std::move(*image))});
  }
  return out;
}

std::vector<std::shared_ptr<const engine::AudioClip>> AssetBundle::audioClips() const {
  std::vector<std::shared_ptr<const engine::AudioClip>> out;
  for (const auto* file : filesOf(files_, kSoundExtensions)) {
    // fromMemory logs why a clip cannot be read.
    if (auto clip = engine::AudioClip::fromMemory(stem(file->first), file->second))
      out.push_back(std::move(clip));
  }
  return out;
}

// The path must match the archive entry exactly, including case. An absent file gives nullopt, an
// empty one an empty string.
std::optional<std::string> AssetBundle::text(std::string_view path) const {
  auto it = files_.find(std::string(path));
  if (it == files_.end()) return std::nullopt;
  return engine::toString(it->second);
}

// The name stays, and loaded() turning false makes AssestBundleManager::fetchOnce download the
// bundle again on the next request.
void AssetBundle::Unload() {
  loaded_ = false;
  files_.clear();
  templates_.clear();
  scenes_.clear();
}

}  // namespace game
