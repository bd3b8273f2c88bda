#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/net/Bytes.h"
#include "game/content/CatalogSource.h"

namespace game {

// One downloaded bundle: a .tar.gz of media and data, never code. Its layout:
//   *.png, *.jpg, *.jpeg   textures and interface pictures, named after the file without extension
//   *.wav, *.ogg           sound clips, named the same way
//   bundle.json            optional: {"templates": [resource paths], "scenes": [scene names]}
//   anything else          data, read by path
// A template or scene listed in bundle.json is built by the C++ builder registered under that path
// or name; the bundle only says which ones it provides. Media are decoded when first read.
class AssetBundle {
 public:
  // What a bundle may expand to (setting "content.max_bundle_bytes"): a few times the content
  // pack's largest bundle.
  static constexpr uint64_t kDefaultMaxBytes = 16ull << 20;
  static uint64_t maxBundleBytes();

  // The archive is read with the engine's safe reader: a link, device, absolute or ".." entry, or
  // contents past maxBundleBytes, refuse the whole bundle. nullptr and `error` set when it cannot
  // be used.
  static std::shared_ptr<AssetBundle> fromArchive(std::string name, engine::ByteView archive,
                                                  std::string& error);

  const std::string& name() const { return name_; }
  // False after Unload: the contents are gone, earlier reads stay alive with their callers.
  bool loaded() const { return loaded_; }

  // All textures (pictures) in name order; undecodable files are logged and left out.
  std::vector<CatalogImage> textures() const;
  // All sound clips in name order; unreadable files are logged and left out.
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips() const;
  const std::vector<std::string>& templates() const { return templates_; }
  const std::vector<std::string>& scenes() const { return scenes_; }
  std::optional<std::string> text(std::string_view path) const;

  void Unload();

 private:
  std::string name_;
  bool loaded_ = true;
  std::map<std::string, engine::Bytes> files_;
  std::vector<std::string> templates_;
  std::vector<std::string> scenes_;
};

}  // namespace game
