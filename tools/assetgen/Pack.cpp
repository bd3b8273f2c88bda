/*
 * Collects generated resources in memory as finished file bytes, then writes them to a folder. The
 * typed add methods encode their input and hand it to one private add, which fills a map sorted by
 * path under the mutex. write walks that map, leaves files with equal content alone and finishes
 * with the index. The mutex is not recursive, so no method here may call another locking one while
 * it holds the lock.
 */
#include "tools/assetgen/Pack.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"

namespace assetgen {

namespace fs = std::filesystem;

// The key has no file extension, so a mesh and a texture cannot share a path. Encoding is done
// before this call, which keeps the lock short for parallel generators.
void Pack::add(const std::string& path, Item item) {
  std::lock_guard lock(mutex_);
  if (!items_.emplace(path, std::move(item)).second)
    engine::logError("assetgen: resource {} made twice; the first one is kept", path);
}

void Pack::addTexture(const std::string& path, const engine::Image& img) {
  // Keeps a copy of the image beside the PNG bytes, so pictures() needs no decoding. Other kinds
  // store null there and are skipped by it.
  add(path, {engine::ResourceKind::Texture, path + ".png", engine::encodePng(img),
             std::make_shared<engine::Image>(img)});
}

void Pack::addMesh(const std::string& path, const engine::Mesh& mesh) {
  std::string obj = "# " + path + "\n" + engine::writeObj(mesh);
  add(path, {engine::ResourceKind::Mesh, path + ".obj", {obj.begin(), obj.end()}, nullptr});
}

void Pack::addAudio(const std::string& path, std::vector<uint8_t> wav) {
  add(path, {engine::ResourceKind::Audio, path + ".wav", std::move(wav), nullptr});
}

void Pack::addText(const std::string& path, const std::string& json) {
  add(path, {engine::ResourceKind::Text, path + ".json", {json.begin(), json.end()}, nullptr});
}

std::vector<Pack::Picture> Pack::pictures() const {
  std::lock_guard lock(mutex_);
  std::vector<Picture> out;
  for (auto& [path, item] : items_)
    if (item.image) out.push_back({path, item.image});
  return out;
}

size_t Pack::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

bool writeIfChanged(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) {
    engine::logError("assetgen: cannot make the folder of {}: {}", file, ec.message());
    return false;
  }
  // Comparing sizes first avoids reading a file that must differ anyway. If the size query fails,
  // it gives a value that does not match and the file is rewritten.
  if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size()) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (old == bytes) return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    engine::logError("assetgen: cannot write {}", file);
    return false;
  }
  return true;
}

bool Pack::write(const std::string& folder) const {
  std::lock_guard lock(mutex_);
  bool ok = true;
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (auto& [path, item] : items_) {
    // The call stands before "&& ok" so that one failed file does not stop the rest from being
    // written.
    ok = writeIfChanged(folder + "/" + item.file, item.bytes) && ok;
    entries.push_back(
        {{"path", path}, {"kind", engine::resourceKindName(item.kind)}, {"file", item.file}});
  }
  std::string index = nlohmann::ordered_json{{"entries", entries}}.dump(1) + "\n";
  // The index is the build's stamp: written last and always, so that its time is the time of the
  // last complete run and a run stopped half way is made again.
  std::ofstream out(folder + "/index.json", std::ios::binary | std::ios::trunc);
  out << index;
  if (!out) engine::logError("assetgen: cannot write {}/index.json", folder);
  return static_cast<bool>(out) && ok;
}

}  // namespace assetgen
