/*
 * Reads index.json into a list of entries sorted by path and kind, then serves lookups and loads
 * from it. open() has to succeed first; texture(), mesh() and text() go through find(), which
 * relies on that order, and take the disk path from fileOf(). Decoded textures and meshes are kept
 * by resource path and shared with callers, while text is read from disk on each call. A failed
 * load is not remembered, so the next request tries again.
 */
#include "engine/resources/ResourcePack.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr std::pair<ResourceKind, const char*> kKindNames[] = {{ResourceKind::Texture, "texture"},
                                                               {ResourceKind::Mesh, "mesh"},
                                                               {ResourceKind::Audio, "audio"},
                                                               {ResourceKind::Text, "text"}};

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string; nothing is
// returned only when the file cannot be opened.
std::optional<std::string> readFile(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A pack-relative file name must stay inside the pack.
bool staysInside(std::string_view file) {
  if (file.empty() || file.front() == '/') return false;
  size_t start = 0;
  // The <= lets a trailing slash yield one last empty part: for "a/" start becomes 2, the size,
  // and the file is refused. Only a whole ".." part counts, so "a..b" passes.
  while (start <= file.size()) {
    size_t end = file.find('/', start);
    std::string_view part =
        file.substr(start, end == std::string_view::npos ? file.npos : end - start);
    if (part == ".." || part.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Matches only at a slash: "Texture/Props" holds "Texture/Props/Box" but neither
// "Texture/PropsOld/Box" nor itself. An empty folder holds every path.
bool under(std::string_view path, std::string_view folder) {
  if (folder.empty()) return true;
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
         path[folder.size()] == '/';
}

}  // namespace

// The view points into path, so it must not outlive the entry.
std::string_view ResourceEntry::name() const {
  std::string_view p = path;
  size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

std::optional<ResourceKind> resourceKindFromName(std::string_view name) {
  for (auto [k, n] : kKindNames)
    if (name == n) return k;
  return std::nullopt;
}

const char* resourceKindName(ResourceKind kind) {
  for (auto [k, n] : kKindNames)
    if (k == kind) return n;
  return "?";
}

bool ResourcePack::open(const std::string& folder) {
  // State is dropped before the read, so a failed open leaves no entries and isOpen() false. Entry
  // pointers from find() or list() are invalid from here on; pictures and meshes already handed
  // out live on through their shared_ptr.
  folder_.clear();
  entries_.clear();
  textureCache_.clear();
  meshCache_.clear();
  auto text = readFile(folder + "/index.json");
  if (!text) {
    logError("content pack: cannot read {}/index.json", folder);
    return false;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.contains("entries") || !json["entries"].is_array()) {
    logError("content pack: {}/index.json is not a valid index", folder);
    return false;
  }
  for (const auto& e : json["entries"]) {
    // is_object() has to come first, as value() throws on other types. A missing key falls back to
    // null, which fails is_string(), so the string reads below cannot throw a type error.
    if (!e.is_object() || !e.value("path", nlohmann::json()).is_string() ||
        !e.value("file", nlohmann::json()).is_string() ||
        !e.value("kind", nlohmann::json()).is_string()) {
      logWarn("content pack: skipping a malformed index entry");
      continue;
    }
    auto kind = resourceKindFromName(e["kind"].get<std::string>());
    std::string file = e["file"].get<std::string>();
    if (!kind || !staysInside(file)) {
      logWarn("content pack: refusing entry {} ({})", e["path"].get<std::string>(), file);
      continue;
    }
    entries_.push_back({e["path"].get<std::string>(), *kind, std::move(file)});
  }
  // The binary search in find() needs this order, so entries must not be appended without sorting
  // again.
  std::sort(entries_.begin(), entries_.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
    return std::tie(a.path, a.kind) < std::tie(b.path, b.kind);
  });
  folder_ = folder;
  logInfo("content pack: {} entries from {}", entries_.size(), folder);
  return true;
}

const ResourceEntry* ResourcePack::find(std::string_view path, ResourceKind kind) const {
  // The comparison looks at path alone and lands on the first entry with it. A texture and a mesh
  // may share a path, so the loop steps through its entries until the kind fits.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const ResourceEntry& e, std::string_view p) { return e.path < p; });
  for (; it != entries_.end() && it->path == path; ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

std::vector<const ResourceEntry*> ResourcePack::list(std::string_view folder,
                                                     ResourceKind kind) const {
  std::vector<const ResourceEntry*> out;
  for (const auto& e : entries_)
    if (e.kind == kind && under(e.path, folder)) out.push_back(&e);
  // Entries arrive in path order and the stable sort keeps it among equal names: A/z, B/a, C/a
  // becomes B/a, C/a, A/z.
  std::stable_sort(out.begin(), out.end(), [](const ResourceEntry* a, const ResourceEntry* b) {
    return a->name() < b->name();
  });
  return out;
}

std::optional<Image> ResourcePack::decode(const ResourceEntry& e) const {
  auto img = loadImage(fileOf(e));
  if (!img) logError("content pack: cannot load texture {}", e.path);
  return img;
}

std::shared_ptr<const Image> ResourcePack::loadTexture(const ResourceEntry& e) {
  if (auto it = textureCache_.find(e.path); it != textureCache_.end()) return it->second;
  auto img = decode(e);
  if (!img) return nullptr;
  auto shared = std::make_shared<const Image>(std::move(*img));
  textureCache_.emplace(e.path, shared);
  return shared;
}

std::shared_ptr<const Image> ResourcePack::texture(std::string_view path) {
  const ResourceEntry* e = find(path, ResourceKind::Texture);
  if (!e) {
    logError("content pack: no texture {}", path);
    return nullptr;
  }
  return loadTexture(*e);
}

std::optional<Image> ResourcePack::ownTexture(std::string_view path) {
  const ResourceEntry* e = find(path, ResourceKind::Texture);
  if (!e) {
    logError("content pack: no texture {}", path);
    return std::nullopt;
  }
  if (auto it = textureCache_.find(e->path); it != textureCache_.end()) return *it->second;
  return decode(*e);
}

std::vector<std::shared_ptr<const Image>> ResourcePack::textures(std::string_view folder) {
  std::vector<std::shared_ptr<const Image>> out;
  // A texture that fails to load is left out, so the result can be shorter than the list.
  for (const ResourceEntry* e : list(folder, ResourceKind::Texture))
    if (auto t = loadTexture(*e)) out.push_back(std::move(t));
  return out;
}

size_t ResourcePack::cachedTextureBytes() const {
  size_t bytes = 0;
  for (const auto& [path, image] : textureCache_) bytes += image->byteSize();
  return bytes;
}

std::shared_ptr<const Mesh> ResourcePack::mesh(std::string_view path) {
  const ResourceEntry* e = find(path, ResourceKind::Mesh);
  if (!e) {
    logError("content pack: no mesh {}", path);
    return nullptr;
  }
  if (auto it = meshCache_.find(e->path); it != meshCache_.end()) return it->second;
  auto m = loadObj(fileOf(*e));
  if (!m) return nullptr;
  // The name is set before the move because the shared mesh is const.
  m->name = std::string(e->name());
  auto shared = std::make_shared<const Mesh>(std::move(*m));
  meshCache_.emplace(e->path, shared);
  return shared;
}

std::optional<std::string> ResourcePack::text(std::string_view path) {
  const ResourceEntry* e = find(path, ResourceKind::Text);
  if (!e) {
    logError("content pack: no text {}", path);
    return std::nullopt;
  }
  auto t = readFile(fileOf(*e));
  if (!t) logError("content pack: cannot read {}", fileOf(*e));
  return t;
}

ResourcePack& resources() {
  static ResourcePack pack;
  return pack;
}

}  // namespace engine
