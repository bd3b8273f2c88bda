#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"

namespace engine {

enum class ResourceKind { Texture, Mesh, Audio, Text };

// One file of the content pack, addressed by a resource path without extension
// ("Texture/Props/Spray/Spray1").
struct ResourceEntry {
  std::string path;
  ResourceKind kind = ResourceKind::Texture;
  std::string file;               // relative to the pack's folder
  std::string_view name() const;  // last path component
};

// The built-in content: a folder with "index.json" ({"entries":[{"path","kind","file"}]}) that
// the build's asset generator writes. Loads are synchronous and cached; a missing or unreadable
// entry is logged and gives nothing. Paths are looked up, never joined blindly: an index entry
// whose file would leave the pack's folder is refused when the index is read.
class ResourcePack {
 public:
  bool open(const std::string& folder);
  bool isOpen() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  const ResourceEntry* find(std::string_view path, ResourceKind kind) const;
  // Every entry of a kind under a folder (at any depth), in name order (ties by path).
  std::vector<const ResourceEntry*> list(std::string_view folder, ResourceKind kind) const;

  std::shared_ptr<const Image> texture(std::string_view path);
  std::vector<std::shared_ptr<const Image>> textures(std::string_view folder);
  // A picture of the caller's own: copied when the pack holds it already, otherwise decoded and
  // not kept, so content that lives shorter than the process costs nothing once it is gone.
  std::optional<Image> ownTexture(std::string_view path);
  // Bytes of the decoded pictures the pack keeps.
  size_t cachedTextureBytes() const;
  std::shared_ptr<const Mesh> mesh(std::string_view path);
  std::optional<std::string> text(std::string_view path);
  // Absolute file of an entry, for loaders that read files themselves (audio).
  std::string fileOf(const ResourceEntry& e) const { return folder_ + "/" + e.file; }

 private:
  std::shared_ptr<const Image> loadTexture(const ResourceEntry& e);
  std::optional<Image> decode(const ResourceEntry& e) const;
  std::string folder_;
  std::vector<ResourceEntry> entries_;
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> textureCache_;
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshCache_;
};

// The process-wide pack (opened by the runner from the build's content folder or
// $CASECRAFT_CONTENT_DIR).
ResourcePack& resources();

std::optional<ResourceKind> resourceKindFromName(std::string_view name);
const char* resourceKindName(ResourceKind kind);

}  // namespace engine
